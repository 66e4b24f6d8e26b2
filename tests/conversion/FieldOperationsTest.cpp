// Reading, taking, composing and inserting fields.
#include "rewriting/FieldOperations.h"

#include <gtest/gtest.h>

#include "ExpectError.h"

namespace corvane {
namespace {

TEST(ReadFieldLength, ReadsTheDigitsUpToTheNextColonOrBracket) {
    struct Case {
        std::string_view record;
        std::int32_t length;
        TextPosition valueStart;
    };
    const Case cases[] = {
        {"<NAME:4>Anna", 4, 9},
        {"<NAME:12>Anna Marie X", 12, 10},
        {"<NAME:123>x", 123, 11},         // three digits are read whole
        {"<NAME:5:S>Anna ", 5, 11},       // a data type indicator is skipped
        {"<NAME:5:string>Anna ", 5, 16},  // however long
        {"<NAME:007>Bond", 7, 11},
        {"<NAME:999999999>x", 999999999, 17},    // the most digits read on the way
        {"<NAME:2147483647>x", 2147483647, 18},  // more, read as a whole
        {"<NAME:0>", 0, 9},
        {"<NAME:4", 4, 8},  // cut off: the value starts past the end
        {"<NAME:4:S", 4, 10},
    };
    for (const auto& c : cases) {
        const TFieldLength read = ReadFieldLength(c.record, 1, 6);
        EXPECT_EQ(read.Length, c.length) << c.record;
        EXPECT_EQ(read.ValueStart, c.valueStart) << c.record;
    }
}

TEST(ReadFieldLength, FailsForALengthTextThatIsNotPlainDigits) {
    struct Case {
        std::string_view record, message;
    };
    const Case cases[] = {
        {"<NAME:x>", "'x' is not a valid integer value"},
        {"<NAME:>Anna", "'' is not a valid integer value"},
        {"<NAME::S>Anna", "'' is not a valid integer value"},
        {"<NAME: 5>Anna", "' 5' is not a valid integer value"},
        {"<NAME:-5>Anna", "'-5' is not a valid integer value"},
        {"<NAME:$A>Anna", "'$A' is not a valid integer value"},
        {"<NAME:2147483648>", "'2147483648' is not a valid integer value"},
        {"<NAME:", "'' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        EXPECT_CONVERSION_ERROR(ReadFieldLength(c.record, 1, 6), c.message);
    }
}

TEST(ReadFieldLength, QuotesAnOverlongLengthTextByItsStart) {
    const std::string record = "<NAME:" + std::string(100'000, '7') + "x>";
    EXPECT_CONVERSION_ERROR(ReadFieldLength(record, 1, 6),
                            "'" + std::string(32, '7') + "...' is not a valid integer value");
}

TEST(TakeField, RemovesExactlyTheFirstFieldAndKeepsWhatSurroundsIt) {
    struct Case {
        std::string_view record, tag, value, rest;
    };
    const Case cases[] = {
        {"<CALL:4>DL1A <NAME:4>Anna <EOR>", "<NAME:", "Anna", "<CALL:4>DL1A  <EOR>"},
        {"<name:4>Anna<NAME:3>Bob", "<NAME:", "Anna", "<NAME:3>Bob"},
        {"<NAME:5:S>Annax<EOR>", "<NAME:", "Annax", "<EOR>"},
        {"<NAME:123>abc", "<NAME:", "abc", ""},  // runs past the end
        // No field reaches into the end marker after it, whatever its length or a lost ">".
        {"<NAME:123>abc<EOR>", "<NAME:", "abc", "<EOR>"},
        {"<NAME:4>abc<eor> ", "<NAME:", "abc", "<eor> "},
        {"<NAME:5:<eor>ab", "<NAME:", "", "<eor>ab"},
        {"<eor><NAME:9>abc", "<NAME:", "abc", "<eor>"},
        // Nor does taking it out join the text around it into a marker.
        {"<EO<NAME:1>xR>", "<NAME:", "x", "<EO R>"},
        {"<QTH:0><EOR>", "<QTH:", "", "<EOR>"},
        {"x<COMMENT:2>ab", "<COMMENT:", "ab", "x"},
    };
    for (const auto& c : cases) {
        std::string record(c.record);
        const auto value = TakeField(record, c.tag);
        ASSERT_TRUE(value.has_value()) << c.record;
        EXPECT_EQ(*value, c.value) << c.record;
        EXPECT_EQ(record, c.rest) << c.record;
    }
}

TEST(TakeField, LeavesARecordWithoutTheTagUnchanged) {
    std::string record = "<CALL:4>DL1A<EOR>";
    EXPECT_FALSE(TakeField(record, "<NAME:").has_value());
    EXPECT_EQ(record, "<CALL:4>DL1A<EOR>");
}

TEST(TakeField, LeavesTheFailingFieldWhole) {
    std::string record = "<NAME:4:S>Anna<NAME:x>Bob<EOR>";
    EXPECT_TRUE(TakeField(record, "<NAME:").has_value());
    EXPECT_CONVERSION_ERROR(TakeField(record, "<NAME:"), "'x' is not a valid integer value");
    EXPECT_EQ(record, "<NAME:x>Bob<EOR>");
}

// What TakeEveryField must equal: TakeField again and again.
std::pair<std::string, std::vector<std::string>> TakeOneByOne(std::string record,
                                                              std::string_view tag) {
    std::vector<std::string> values;
    while (const auto value = TakeField(record, tag)) {
        values.push_back(*value);
    }
    return {record, values};
}

TEST(TakeEveryField, EqualsTakingTheFieldsOneByOne) {
    const std::string records[] = {
        "<CALL:4>DL1A<COMMENT:2>ab <comment:3>cde<EOR>",
        "<COMMENT:0><COMMENT:0><COMMENT:0>",
        "no comment at all<EOR>",
        // Cutting a field out joins "<COMM" and "ENT:2>xy" into a new tag, and again.
        "<COMM<COMMENT:1>xENT:2>xy<EOR>",
        "<C<COMM<COMMENT:0>ENT:0>OMMENT:1>z<EOR>",
        "<COMMENT<COMMENT:1>x:1>y<COMMENT:1>z",
        "<COMMENT:5:S>hello <COMMENT:100>short",
        "<COMMENT:2>a",
        // Each cut joins a marker: the blank at the later seam keeps the earlier one apart
        // when it lies within the marker, and not when it lies past it.
        "<<COMMENT:0>EOR<COMMENT:0>>",
        "<E<COMMENT:1>xOR><E<COMMENT:1>xOR>",
    };
    for (const auto& record : records) {
        std::string taken = record;
        std::vector<std::string> values;
        const bool any = TakeEveryField(
            taken, "<COMMENT:", [&](std::string_view value) { values.emplace_back(value); });
        const auto [expectedRecord, expectedValues] = TakeOneByOne(record, "<COMMENT:");
        EXPECT_EQ(taken, expectedRecord) << record;
        EXPECT_EQ(values, expectedValues) << record;
        EXPECT_EQ(any, !expectedValues.empty()) << record;
    }
}

TEST(TakeEveryField, FailsAtTheFirstBadLengthAsTakeFieldWould) {
    std::string record = "<COMMENT:1>a<COMMENT:x>b";
    EXPECT_CONVERSION_ERROR(TakeEveryField(record, "<COMMENT:", [](std::string_view) {}),
                            "'x' is not a valid integer value");
}

TEST(ComposeField, WritesTheLengthWithTheDigitsItNeeds) {
    for (const std::size_t length : {0, 5, 9, 10, 42, 99, 100, 999, 1'000, 123'456}) {
        const std::string value(length, 'x');
        EXPECT_EQ(ComposeField("<COMMENT:", value),
                  "<COMMENT:" + std::to_string(length) + ">" + value);
    }
    EXPECT_EQ(ComposeField("<NOTES:", "Anna,"), "<NOTES:5>Anna,");
}

TEST(InsertBeforeEor, PutsThePiecesBeforeTheFirstMarkerOrAtTheFront) {
    struct Case {
        std::string_view record;
        bool anyCase;
        std::string_view expected;
        std::string_view last = "]";  // the last piece
        bool keptApart = false;
    };
    const Case cases[] = {
        {"<A:1>x<EOR>", false, "<A:1>x[]<EOR>"},
        {"<A:1>x<EOR>", true, "<A:1>x[]<EOR>"},
        {"<A:1>x<eor>", false, "[]<A:1>x<eor>"},
        {"<A:1>x<eor>", true, "<A:1>x[]<eor>"},
        {"<A:1>x", false, "[]<A:1>x"},
        {"<A:1>x", true, "[]<A:1>x"},
        {"", true, "[]"},
        {"<EOR><EOR>", true, "[]<EOR><EOR>"},
        // The pieces and the text after them would make a marker: a blank keeps them apart.
        {"R><A:1>x", true, "[<EO R><A:1>x", "<EO", true},
        {"or><A:1>x", false, "[<e or><A:1>x", "<e", true},
        {"R><A:1>x<EOR>", true, "R><A:1>x[<EO<EOR>", "<EO"},
        {"", true, "[<EO", "<EO"},
        {"R>", true, "[<EORR>", "<EOR"},
    };
    for (const auto& c : cases) {
        std::string record(c.record);
        EXPECT_EQ(InsertBeforeEor(record, {"[", c.last}, c.anyCase), c.keptApart) << c.record;
        EXPECT_EQ(record, c.expected) << c.record << " any case " << c.anyCase;
    }
}

}  // namespace
}  // namespace corvane
