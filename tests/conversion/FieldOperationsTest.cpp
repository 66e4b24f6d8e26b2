// Taking fields out at places read before, and putting new ones in, with a blank wherever the
// text around would join into an end marker.
#include "rewriting/FieldOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iterator>

#include <string>
#include <vector>

#include "adif/FieldWalk.h"
#include "rewriting/FieldText.h"

namespace corvane {
namespace {

// The fields of Record named Name, in order.
std::vector<TFieldSpan> FieldsNamed(std::string_view record, std::string_view name) {
    std::vector<TFieldSpan> fields;
    for (std::size_t at = 0;;) {
        const auto field = NextField(record, at).Field;
        if (!field) {
            return fields;
        }
        if (field->Tag.Name == name) {
            fields.push_back(*field);
        }
        at = field->ValueEnd;
    }
}

TEST(TakeOut, RemovesTheFieldAndKeepsWhatSurroundsIt) {
    struct Case {
        std::string_view record, rest;
        bool keptApart;
    };
    const Case cases[] = {
        {"<CALL:4>DL1A <NAME:4>Anna <EOR>", "<CALL:4>DL1A  <EOR>", false},
        {"<NAME:5:S>Annax<EOR>", "<EOR>", false},
        {"<NAME:123>abc<EOR>", "<EOR>", false},
        // Taking it out would join the text around it into a marker: a blank keeps them apart.
        {"<EO<NAME:1>xR>", "<EO R>", true},
        {"<CALL:3><EO<NAME:1>xR>", "<CALL:3><EO R>", true},
        {"<E<NAME:1>xO R>", "<EO R>", false},
    };
    for (const auto& c : cases) {
        std::string record(c.record);
        const auto fields = FieldsNamed(record, "NAME");
        ASSERT_EQ(fields.size(), 1u) << c.record;
        const TEdit edit = TakeOut(record, fields[0]);
        EXPECT_EQ(record, c.rest) << c.record;
        EXPECT_EQ(edit.KeptApart, c.keptApart) << c.record;
        EXPECT_EQ(static_cast<std::ptrdiff_t>(record.size() - c.record.size()), edit.Moved)
            << c.record;
    }
}

// What TakeOutEvery must equal: TakeOut of one field after another, the places of those still
// to take moved along with the text.
std::pair<std::string, std::size_t> TakeOneByOne(std::string record,
                                                 std::vector<TFieldSpan> fields) {
    std::size_t blanks = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const TEdit edit = TakeOut(record, fields[i]);
        blanks += edit.KeptApart ? 1 : 0;
        for (std::size_t later = i + 1; later < fields.size(); ++later) {
            fields[later].Begin = static_cast<std::size_t>(
                static_cast<std::ptrdiff_t>(fields[later].Begin) + edit.Moved);
            fields[later].ValueBegin = static_cast<std::size_t>(
                static_cast<std::ptrdiff_t>(fields[later].ValueBegin) + edit.Moved);
            fields[later].ValueEnd = static_cast<std::size_t>(
                static_cast<std::ptrdiff_t>(fields[later].ValueEnd) + edit.Moved);
        }
    }
    return {record, blanks};
}

TEST(TakeOutEvery, EqualsTakingTheFieldsOneByOne) {
    const std::string records[] = {
        "<CALL:4>DL1A<COMMENT:2>ab <COMMENT:3>cde<EOR>",
        "<COMMENT:0><COMMENT:0><COMMENT:0>",
        "no comment at all<EOR>",
        // Taking a field out joins "<COMM" and "ENT:2>xy": that is text still.
        "<COMM<COMMENT:1>xENT:2>xy<EOR>",
        "<COMMENT:5:S>hello <COMMENT:100>short",
        // Each cut joins a marker: the blank at the later seam keeps the earlier one apart
        // when it lies within the marker, and not when it lies past it.
        "<<COMMENT:0>EOR<COMMENT:0>>",
        "<E<COMMENT:1>xOR><E<COMMENT:1>xOR>",
        "<E<COMMENT:1>xO<COMMENT:1>yR<COMMENT:0>><EOR>",
    };
    for (const auto& record : records) {
        const auto fields = FieldsNamed(record, "COMMENT");
        std::string taken = record;
        std::vector<std::string> values;
        std::deque<TFieldPlace> places;
        std::transform(fields.begin(), fields.end(), std::back_inserter(places), PlaceOf);
        const std::size_t blanks = TakeOutEvery(
            taken, places, [&](std::string_view value) { values.emplace_back(value); });
        const auto [expectedRecord, expectedBlanks] = TakeOneByOne(record, fields);
        EXPECT_EQ(taken, expectedRecord) << record;
        EXPECT_EQ(blanks, expectedBlanks) << record;
        ASSERT_EQ(values.size(), fields.size()) << record;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(values[i],
                      std::string_view(record).substr(fields[i].ValueBegin,
                                                      fields[i].ValueEnd - fields[i].ValueBegin))
                << record;
        }
    }
}

TEST(PutIn, PutsThePiecesAtThePlaceAndKeepsAMarkerFromForming) {
    struct Case {
        std::string_view record;
        std::size_t at;
        std::string_view last;  // the last piece
        std::string_view expected;
        bool keptApart = false;
    };
    const Case cases[] = {
        {"<A:1>x<EOR>", 6, "]", "<A:1>x[]<EOR>"},
        {"<A:1>x", 0, "]", "[]<A:1>x"},
        {"", 0, "]", "[]"},
        // The pieces and the text after them would make a marker: a blank keeps them apart.
        {"R><A:1>x", 0, "<EO", "[<EO R><A:1>x", true},
        {"or><A:1>x", 0, "<e", "[<e or><A:1>x", true},
        {"R><A:1>x<EOR>", 8, "<EO", "R><A:1>x[<EO<EOR>"},
        {"R>", 0, "<EOR", "[<EORR>"},
    };
    for (const auto& c : cases) {
        std::string record(c.record);
        const TEdit edit = PutIn(record, c.at, {"[", c.last});
        EXPECT_EQ(record, c.expected) << c.record;
        EXPECT_EQ(edit.KeptApart, c.keptApart) << c.record;
        EXPECT_EQ(static_cast<std::ptrdiff_t>(record.size() - c.record.size()), edit.Moved)
            << c.record;
    }
}

TEST(ComposeField, WritesTheLengthWithTheDigitsItNeeds) {
    for (const std::size_t length : {0, 5, 9, 10, 42, 99, 100, 999, 1'000, 123'456}) {
        const std::string value(length, 'x');
        EXPECT_EQ(ComposeField("<COMMENT:", value),
                  "<COMMENT:" + std::to_string(length) + ">" + value);
    }
    EXPECT_EQ(ComposeField("<NOTES:", "Anna,"), "<NOTES:5>Anna,");
}

}  // namespace
}  // namespace corvane
