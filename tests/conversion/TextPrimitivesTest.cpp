// The text primitives' edge rules.
#include "text/TextPrimitives.h"

#include <gtest/gtest.h>

#include "ExpectError.h"

namespace corvane {
namespace {

using namespace std::string_literals;

// Pins down the edge rules of the text helpers, largely with tables of inputs and expected results
// whose rows name their input when a check fails. Positions count from 1, so 0 is free to mean
// "not found". Searching and comparing take bytes as they stand, without folding case, and texts
// that are no valid number end in a ConversionError with fixed wording.
TEST(TextPos, FindsTheLeftmostOccurrenceOrGivesZero) {
    struct Case {
        std::string_view pattern, text;
        TextPosition expected;
    };
    const Case cases[] = {
        {"b", "abcb", 2},       {"", "abc", 0},         {"a", "", 0},      {"abcd", "abc", 0},
        {"<EOR>", "x<eor>", 0}, {"<EOR>", "x<EOR>", 2}, {"abc", "abc", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextPos(c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
    }
}

// A text, a range in it and what the operation gives for them.
struct RangeCase {
    std::string_view text;
    TextPosition index;
    std::ptrdiff_t count;
    std::string_view expected;
};

// Lets a failed check name its case; the quotes make an empty text visible.
std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
    return out << "'" << c.text << "' " << c.index << " " << c.count;
}

TEST(TextCopy, TakesIndexZeroAsOneAndStopsAtTheEnd) {
    // A start below 1 counts as 1 without shortening the count: -5 with count 3 still gives "abc".
    // A start past the end or a count below 1 gives an empty text.
    const RangeCase cases[] = {
        {"abcdxy", 0, 3, "abc"}, {"abcdxy", -5, 3, "abc"}, {"abc", 3, 5, "c"},
        {"abc", 4, 1, ""},       {"abc", 1, -1, ""},       {"abc", 1, 0, ""},
        {"", 1, 3, ""},          {"abcdef", 2, 3, "bcd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextCopy(c.text, c.index, c.count), c.expected) << c;
    }
}

TEST(TextInsert, ClampsTheIndexToFrontAndEnd) {
    struct Case {
        std::string_view piece, text;
        TextPosition index;
        std::string_view expected;
    };
    // Index 2 puts the piece before the second character; an index past the end appends it.
    const Case cases[] = {
        {"x", "abc", 0, "xabc"}, {"x", "abc", -3, "xabc"}, {"x", "abc", 2, "axbc"},
        {"x", "abc", 4, "abcx"}, {"x", "abc", 9, "abcx"},  {"", "abc", 2, "abc"},
    };
    for (const auto& c : cases) {
        std::string text(c.text);
        TextInsert(c.piece, text, c.index);
        EXPECT_EQ(text, c.expected) << c.piece << " at " << c.index;
    }
}

TEST(TextDelete, LeavesTheTextAloneOutsideItsRange) {
    // Unlike in TextCopy, index 0 is not raised to 1: nothing is deleted. A count past the end is
    // cut, so 10 from position 2 of "abc" leaves "a".
    const RangeCase cases[] = {
        {"abc", 0, 1, "abc"},  {"abc", 2, 10, "a"},  {"abc", 4, 1, "abc"}, {"abc", 2, 0, "abc"},
        {"abc", 2, -1, "abc"}, {"abcd", 2, 2, "ad"}, {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        std::string text(c.text);
        TextDelete(text, c.index, c.count);
        EXPECT_EQ(text, c.expected) << c;
    }
}

TEST(TextCompare, ComparesBytesAsUnsignedWithTheShorterPrefixLess) {
    EXPECT_EQ(TextCompare("2007011", "20070115"), std::strong_ordering::less);
    EXPECT_EQ(TextCompare("d>200701", "20070131"), std::strong_ordering::greater);
    EXPECT_EQ(TextCompare("", "20070101"), std::strong_ordering::less);
    EXPECT_EQ(TextCompare("20070101", "20070101"), std::strong_ordering::equal);
    // As a signed char, 0xE9 would be negative and sort before "z".
    EXPECT_EQ(TextCompare("\xE9", "z"), std::strong_ordering::greater);
    EXPECT_EQ(TextCompare("a", "B"), std::strong_ordering::greater);
}

TEST(TextToInt, ReadsDecimalAndHexadecimalTexts) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF wraps to -1, while decimal must fit the
    // signed range. Leading zeros do no harm: 0x000000010 passes with nine digits.
    const Case cases[] = {
        {" 5", 5},
        {"07", 7},
        {"$A", 10},
        {"0x1f", 31},
        {"X10", 16},
        {"-12", -12},
        {"+3", 3},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0x000000010", 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.expected) << c.text;
    }
}

TEST(TextToInt, FailsWithTheWholeTextInTheMessage) {
    // Blanks may lead but not follow, and a sign does not go with a hexadecimal prefix.
    for (std::string_view text : {"5:", "", "   ", "5 ", "-$1", "+", "$", "0x", "1.5", "2147483648",
                                  "-2147483649", "$100000000", "12a", "x1g"}) {
        EXPECT_CONVERSION_ERROR(TextToInt(text),
                                "'" + std::string(text) + "' is not a valid integer value");
    }
}

TEST(TextToInt, QuotesAnOverlongTextByItsFirst32Characters) {
    const std::string digits(1'000'000, '9');
    EXPECT_CONVERSION_ERROR(TextToInt(digits),
                            "'" + std::string(32, '9') + "...' is not a valid integer value");
}

TEST(IntToText, WritesPlainDecimalDigits) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(29), "29");
    EXPECT_EQ(IntToText(-7), "-7");
    EXPECT_EQ(IntToText(INT64_MAX), "9223372036854775807");
}

TEST(UpperCaseAscii, ChangesOnlyTheLettersAToZ) {
    // The s suffix keeps the bytes from \0 on, where a plain literal's text would end.
    const std::string text = "aZz{`@\xE9\xFF\0q"s;
    EXPECT_EQ(UpperCaseAscii(text), "AZZ{`@\xE9\xFF\0Q"s);
}

}  // namespace
}  // namespace corvane
