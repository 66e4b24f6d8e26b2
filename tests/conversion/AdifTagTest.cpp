// Tags as the scanners read them: every length, the data type, and what is no tag.
#include "adif/AdifTag.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(AdifTagAt, ReadsEveryShortLengthWithOrWithoutAType) {
    for (int length = 0; length <= 1'000; ++length) {
        for (const std::string type : {"", ":S"}) {
            // The tag runs to the end of the text, or a value follows it.
            for (const std::string after : {"", "value"}) {
                const std::string tag = "<Call:" + std::to_string(length) + type + ">";
                const std::string text = "  " + tag + after;
                const auto read = AdifTagAt(text, 2);
                ASSERT_TRUE(read.has_value()) << tag << after;
                EXPECT_EQ(read->Name, "Call") << tag;
                EXPECT_EQ(read->Size, tag.size()) << tag;
                EXPECT_EQ(read->ValueLength, length) << tag;
            }
        }
    }
}

TEST(AdifTagAt, CutsALengthBeyondAnyRecord) {
    const auto read = AdifTagAt("<A:000000000000000000123>", 0);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ValueLength, 123);
    EXPECT_EQ(AdifTagAt("<A:99999999999999999999>", 0)->ValueLength, kLongestValue);
}

TEST(AdifTagAt, FindsNoTagWhereTheTextIsNone) {
    for (const std::string text :
         {"<:1>", "<A:>", "<A1>", "<A:1", "<A:12", "<A:1x>", "<A:12x>", "<A:1:>", "<A:1:S",
          "<A<:1>", "<A>:1>", "<A:1<>", "<A:-1>", "<A: 1>", "<A:1 >", "<"}) {
        EXPECT_FALSE(AdifTagAt(text, 0).has_value()) << text;
    }
}

TEST(IsEndOfRecordAt, TakesOnlyTheMarkersLettersInEitherCase) {
    // Every byte in each place of the marker: only the marker's own character, or for a letter
    // the same letter in small, leaves a marker.
    for (std::size_t place = 0; place < kEndOfRecord.size(); ++place) {
        for (int byte = 0; byte <= 255; ++byte) {
            std::string text = "x<EOR>";
            text[1 + place] = static_cast<char>(byte);
            EXPECT_EQ(IsEndOfRecordAt(text, 1),
                      UpperAscii(static_cast<char>(byte)) == kEndOfRecord[place])
                << place << " " << byte;
        }
    }
    EXPECT_TRUE(IsEndOfRecordAt("<eOr>", 0));
    EXPECT_FALSE(IsEndOfRecordAt("<EOR>", 1));
    EXPECT_FALSE(IsEndOfRecordAt("x<EOR", 1));  // cut short
    EXPECT_FALSE(IsEndOfRecordAt("<EOR>", 6));  // past the end
}

}  // namespace
}  // namespace corvane
