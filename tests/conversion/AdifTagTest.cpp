// Tags as every reader reads them: every length, every data type, and what is no tag.
#include "adif/AdifTag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvane {
namespace {

TEST(AdifTagAt, ReadsEveryShortLengthWithOrWithoutAType) {
    for (int length = 0; length <= 1'000; ++length) {
        for (const std::string type : {"", ":S", ":", ":S:4"}) {
            // The tag runs to the end of the text, or a value follows it.
            for (const std::string after : {"", "value"}) {
                const std::string tag = "<Call:" + std::to_string(length) + type + ">";
                const std::string text = "  " + tag + after;
                const auto read = AdifTagAt(text, 2);
                ASSERT_TRUE(read.has_value()) << tag << after;
                EXPECT_EQ(read->Name, "Call") << tag;
                EXPECT_EQ(read->LengthText, std::to_string(length)) << tag;
                EXPECT_EQ(read->Size, tag.size()) << tag;
                EXPECT_EQ(read->Length, length) << tag;
            }
        }
    }
}

// A length that is not plain digits, or above 2147483647, still makes a tag: a field whose
// value is empty and whose reading fails where a step reads it.
TEST(AdifTagAt, ReadsATagWhoseLengthIsNoNumber) {
    struct Case {
        std::string text, lengthText;
        std::optional<std::int32_t> length;
    };
    const Case cases[] = {
        {"<A:>", "", std::nullopt},
        {"<A:x>", "x", std::nullopt},
        {"<A:1x>", "1x", std::nullopt},
        {"<A: 1>", " 1", std::nullopt},
        {"<A:-1>", "-1", std::nullopt},
        {"<A:+1:S>", "+1", std::nullopt},
        {"<A:2147483647>", "2147483647", 2147483647},
        {"<A:2147483648>", "2147483648", std::nullopt},
        {"<A:99999999999999999999>", "99999999999999999999", std::nullopt},
        {"<A:000000000000000000123>", "000000000000000000123", 123},
    };
    for (const auto& c : cases) {
        const auto read = AdifTagAt(c.text, 0);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(read->LengthText, c.lengthText) << c.text;
        EXPECT_EQ(read->Length, c.length) << c.text;
        EXPECT_EQ(read->ValueSize(), static_cast<std::size_t>(c.length.value_or(0))) << c.text;
        EXPECT_EQ(read->Size, c.text.size()) << c.text;
    }
}

TEST(AdifTagAt, FindsNoTagWhereTheTextIsNone) {
    for (const std::string text : {"<:1>", "<A1>", "<A:1", "<A:12", "<A:1:S", "<A<:1>", "<A>:1>",
                                   "<A:1<>", "<A:1<:S>", "<A:1:S<>", "<", "<EOR>", "<EOH>", "<A"}) {
        EXPECT_FALSE(AdifTagAt(text, 0).has_value()) << text;
    }
}

TEST(HoldsFieldTagStart, LooksForALessThanANameAndAColon) {
    struct Case {
        std::string text;
        bool holds;
    };
    const Case cases[] = {
        {"<A:", true},
        {"x <CALL:4>W1AW", true},
        {"<<A:1>", true},
        {"<a b:", true},
        {"", false},
        {"<EOF>", false},
        {"<APP_LoTW_EOF>", false},
        {"<:1>", false},
        {"-- end --", false},
        {"<A", false},
        {"<A>:", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoldsFieldTagStart(c.text), c.holds) << c.text;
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
    EXPECT_TRUE(IsMarkerAt("a<eoH>", 1, "<EOH>"));
    EXPECT_FALSE(IsMarkerAt("a<EOR>", 1, "<EOH>"));
}

// The search passes "<" that no name character follows, near or far, as a plain search would.
TEST(FindOpening, FindsTheFirstLessThanWithANameCharacterAfterIt) {
    const auto plainly = [](const std::string& text, std::size_t from) {
        for (std::size_t at = from; at + 1 < text.size(); ++at) {
            if (text[at] == '<' && text[at + 1] != '<' && text[at + 1] != '>' &&
                text[at + 1] != ':') {
                return at;
            }
        }
        return std::string::npos;
    };
    for (const std::string filler : {"x", "<", "<:", "<>"}) {
        for (std::size_t place = 0; place <= 40; ++place) {
            std::string text;
            while (text.size() < 40) {
                text += filler;
            }
            text.resize(40);
            if (place < text.size()) {
                text[place] = '<';
            }
            if (place + 1 < text.size()) {
                text[place + 1] = 'E';
            }
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                EXPECT_EQ(FindOpening(text, from), plainly(text, from))
                    << "'" << text << "' from " << from;
            }
        }
    }
}

}  // namespace
}  // namespace corvane
