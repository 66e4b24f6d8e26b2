// The lengths mended before any rewriting reads a record: a value cut at its end marker, and a
// UTF-8 value whose length counted characters.
#include "reading/LengthRepair.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adif/Mends.h"

namespace corvane {
namespace {

struct RepairCase {
    std::string record;
    std::string repaired;
    std::vector<std::string> mends;
    std::vector<std::size_t> joins = {};  // where assembly dropped a line break
};

void ExpectRepairs(const std::vector<RepairCase>& cases) {
    for (const auto& c : cases) {
        std::vector<bool> joins;
        for (const std::size_t at : c.joins) {
            joins.resize(std::max(joins.size(), at + 1));
            joins[at] = true;
        }
        std::string record = c.record;
        EXPECT_EQ(RepairLengths(record, joins), c.mends) << c.record;
        EXPECT_EQ(record, c.repaired) << c.record;
    }
}

TEST(RepairLengths, CutsAValueThatReachesIntoTheMarker) {
    ExpectRepairs({
        {"<MODE:4>RTT<EOR>", "<MODE:3>RTT<EOR>", {LengthCutMend("MODE", "4", 3)}},
        {"<QSL_VIA:9:S>W1AW<EOR>", "<QSL_VIA:4:S>W1AW<EOR>", {LengthCutMend("QSL_VIA", "9", 4)}},
        {"<NAME:99999>x <EOR> ", "<NAME:2>x <EOR> ", {LengthCutMend("NAME", "99999", 2)}},
        // The marker ends the record wherever it stands, also where it starts inside the value.
        {"<A:4>ab<EOR>", "<A:2>ab<EOR>", {LengthCutMend("A", "4", 2)}},
        // A length that is no number is no length to cut.
        {"<A:x>ab<EOR>", "<A:x>ab<EOR>", {}},
        {"<A:3000000000>ab<B:9>c<EOR>",
         "<A:3000000000>ab<B:1>c<EOR>",
         {LengthCutMend("B", "9", 1)}},
        // A value that runs past the end of a record without a marker is no cut.
        {"<A:9>ab", "<A:9>ab", {}},
    });
}

TEST(RepairLengths, ReadsAUtf8ValueWhoseLengthCountsCharacters) {
    const auto counted = [](std::string field, std::string claimed, std::size_t written) {
        return CharacterLengthMend(field, claimed, written);
    };
    ExpectRepairs({
        {"<QTH:9>São Paulo <CALL:6>PY2ABC <EOR>",
         "<QTH:10>São Paulo <CALL:6>PY2ABC <EOR>",
         {counted("QTH", "9", 10)}},
        {"<NAME:12>Ferenc Tankó <EOR>", "<NAME:13>Ferenc Tankó <EOR>", {counted("NAME", "12", 13)}},
        // No blanks between fields, as SmartSDR writes them.
        {"<NAME:12>Ferenc Tankó<CALL:4>HA1X<EOR>",
         "<NAME:13>Ferenc Tankó<CALL:4>HA1X<EOR>",
         {counted("NAME", "12", 13)}},
        // Characters of three and four bytes; the lengths after a mend move on with the text.
        {"<A:3>€€€ <EOR>", "<A:9>€€€ <EOR>", {counted("A", "3", 9)}},
        {"<A:2>😀x\t<EOR>", "<A:5>😀x\t<EOR>", {counted("A", "2", 5)}},
        {"<A:2>éé<B:2>éé<EOR>",
         "<A:4>éé<B:4>éé<EOR>",
         {counted("A", "2", 4), counted("B", "2", 4)}},
        // The type and the digits' own form: only the digits are written anew.
        {"<QTH:009:S>São Paulo <EOR>", "<QTH:10:S>São Paulo <EOR>", {counted("QTH", "009", 10)}},
        // The end of a last record without a marker ends a value.
        {"<QTH:9>São Paulo", "<QTH:10>São Paulo", {counted("QTH", "9", 10)}},
    });
}

TEST(RepairLengths, LeavesEveryOtherLengthAsItIs) {
    ExpectRepairs({
        // The bytes' length is right.
        {"<QTH:10>São Paulo <EOR>", "<QTH:10>São Paulo <EOR>", {}},
        {"<NAME:5>José<EOR>", "<NAME:5>José<EOR>", {}},
        // Text after an ASCII value; text after a value in another code page (Latin-1 é).
        {"<STATE:2>MO // Missouri <EOR>", "<STATE:2>MO // Missouri <EOR>", {}},
        {"<NAME:4>Jos\xE9x <EOR>", "<NAME:4>Jos\xE9x <EOR>", {}},
        // Read as characters the value would end before text, or reach over the marker.
        {"<A:2>éxy <EOR>", "<A:2>éxy <EOR>", {}},
        {"<A:8>😀😀x<EOR> ", "<A:8>😀😀x<EOR> ", {}},
        // Invalid UTF-8: an overlong form, a surrogate, a lone continuation byte.
        {"<A:1>\xC0\x80x <EOR>", "<A:1>\xC0\x80x <EOR>", {}},
        {"<A:1>\xED\xA0\x80x <EOR>", "<A:1>\xED\xA0\x80x <EOR>", {}},
        {"<A:1>a\x80 <EOR>", "<A:1>a\x80 <EOR>", {}},
    });
}

// A line break of the source, which assembly dropped between fields, ends a value as the line
// break itself would; read as characters, a value may not run over one.
TEST(RepairLengths, TakesTheLineBreaksOfTheSourceIntoAccount) {
    const std::string record = "<NAME:5>Joséx <EOR>";
    const std::size_t afterValue = 13;  // right after "José"
    ExpectRepairs({
        {record, "<NAME:6>Joséx <EOR>", {CharacterLengthMend("NAME", "5", 6)}},
        {record, record, {}, {afterValue}},
        {"<A:3>€€ <EOR>", "<A:7>€€ <EOR>", {CharacterLengthMend("A", "3", 7)}},
        {"<A:3>€€ <EOR>", "<A:3>€€ <EOR>", {}, {11}},
    });
}

}  // namespace
}  // namespace corvane
