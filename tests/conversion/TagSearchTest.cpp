// The tag search: any case, from any index, at every place of a long text, with every scan.
#include "adif/TagSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/ProcessorFeatures.h"

namespace corvane {
namespace {

TEST(FindTag, MatchesTheTagInAnyCaseAtTheSamePosition) {
    EXPECT_EQ(FindTag("x<eor>", "<EOR>"), 2);
    EXPECT_EQ(FindTag("<call:4>DL1A<Name:4>Anna", "<NAME:"), 13);
    EXPECT_EQ(FindTag("<CALL:4>DL1A", "<NAME:"), 0);
    EXPECT_EQ(FindTag("", "<EOR>"), 0);
    EXPECT_EQ(FindTag("<EO", "<EOR>"), 0);
    // Only a to z fold: an accented byte never matches a capital.
    EXPECT_EQ(FindTag("\xE9OR<eor>", "<EOR>"), 4);
}

TEST(FindTagFrom, FindsTheFirstTagAtOrAfterTheIndex) {
    EXPECT_EQ(FindTagFrom("<eor><EOR>", "<EOR>", 0), 0u);
    EXPECT_EQ(FindTagFrom("<eor><EOR>", "<EOR>", 1), 5u);
    EXPECT_EQ(FindTagFrom("ffff fREQ=", "FREQ=", 0), 5u);
    EXPECT_EQ(FindTagFrom("band:", "BAND:", 1), std::string_view::npos);
    EXPECT_EQ(FindTagFrom("<EO", "<EOR>", 0), std::string_view::npos);
}

TEST(FindTag, FoldsOnlyTheCapitalsOfTheTagWhereverTheyStand) {
    // Capitals at the ends of the alphabet and the characters next to them, in a tag long enough
    // to be compared eight characters at a time; each character changed in turn to its
    // neighbours, to the other case and to a byte with the high bit set.
    const std::string tag = "<AZ@[`{Z:QSO_A:";
    for (std::size_t place = 0; place < tag.size(); ++place) {
        const unsigned c = static_cast<unsigned char>(tag[place]);
        for (const unsigned changed : {c ^ 0x20U, c | 0x80U, c + 1, c - 1, c}) {
            std::string text = "<AZ:" + tag;
            text[4 + place] = static_cast<char>(changed);
            EXPECT_EQ(FindTag(text, tag), TextPos(tag, UpperCaseAscii(text)))
                << "place " << place << ", byte " << changed;
        }
    }
}

TEST(FindTagFrom, FindsALetterAndColonTagAtEveryPlaceOfALongTextWithEveryScan) {
    // Decoys with the first letter and the ":" in the same places as in "BAND:", then the tag;
    // long enough for several blocks of the widest scan, which is then turned off to check the
    // narrower ones.
    const std::string decoys = std::string("<b:1>x BxxD: bAN:D Band <BAND:x:> b:b:b:b:") +
                               "x:B:" + "<b:1>x BxxD: bAN:D Band <BAND:x:> b:b:b:b:";
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Plain}) {
        LimitScanWidth(width);
        for (std::size_t place = 0; place <= decoys.size(); ++place) {
            for (const std::string tag : {"BAND:", "bAnD:"}) {
                const std::string text = decoys.substr(0, place) + tag + decoys.substr(place);
                std::string upper = text;
                std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
                EXPECT_EQ(FindTagFrom(text, "BAND:", 0), upper.find("BAND:")) << text;
                EXPECT_EQ(FindTagFrom(text, "BAND:", place + 1), upper.find("BAND:", place + 1))
                    << text;
            }
        }
    }
    LimitScanWidth(TScanWidth::Avx2);
}

}  // namespace
}  // namespace corvane
