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

}  // namespace
}  // namespace corvane
