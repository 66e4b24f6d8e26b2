// The text operations' edge rules.
#include "text/TextPrimitives.h"

#include <gtest/gtest.h>

#include <climits>

namespace corvane {
namespace {

// Fixes the edge cases of byte-wise comparison, decimal output and ASCII upper-casing, with each
// test standing alone.
TEST(TextCompare, ComparesBytesAsUnsignedWithTheShorterPrefixLess) {
    EXPECT_EQ(TextCompare("2007011", "20070115"), std::strong_ordering::less);
    EXPECT_EQ(TextCompare("d>200701", "20070131"), std::strong_ordering::greater);
    EXPECT_EQ(TextCompare("", "20070101"), std::strong_ordering::less);
    EXPECT_EQ(TextCompare("20070101", "20070101"), std::strong_ordering::equal);
    // Byte E9 is 233 unsigned and beats 'z' (122); compared as a signed char it would be -23 and
    // come out less.
    EXPECT_EQ(TextCompare("\xE9", "z"), std::strong_ordering::greater);
    EXPECT_EQ(TextCompare("a", "B"), std::strong_ordering::greater);
}

TEST(IntToText, WritesPlainDecimalDigits) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(29), "29");
    EXPECT_EQ(IntToText(-7), "-7");
    EXPECT_EQ(IntToText(INT64_MAX), "9223372036854775807");
}

TEST(UpperAscii, ChangesOnlyTheLettersAToZ) {
    // The counter is an int because a char could not pass 255 to end the loop.
    for (int byte = 0; byte <= 255; ++byte) {
        const auto c = static_cast<char>(byte);
        const bool small = byte >= 'a' && byte <= 'z';
        EXPECT_EQ(UpperAscii(c), small ? static_cast<char>(byte - 32) : c) << byte;
    }
}

}  // namespace
}  // namespace corvane
