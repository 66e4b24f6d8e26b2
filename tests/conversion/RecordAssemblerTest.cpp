// Records from lines: end markers, breaks inside values, tags.
#include "RecordAssembler.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct SourceLine {
    std::string text;
    LineBreak lineBreak = LineBreak::CarriageReturnLineFeed;
};

std::vector<std::string> Assemble(const std::vector<SourceLine>& lines) {
    std::vector<std::string> records;
    RecordAssembler assembler([&](std::string& record) { records.push_back(record); });
    for (const auto& line : lines) {
        assembler.AddLine(line.text, line.lineBreak);
    }
    assembler.Finish();
    return records;
}

using Records = std::vector<std::string>;
constexpr auto LF = LineBreak::LineFeed;
constexpr auto CR = LineBreak::CarriageReturn;

TEST(RecordAssembler, JoinsTheLinesOfARecordUpToItsEndMarker) {
    EXPECT_EQ(Assemble({{"<CALL:4>DL1A"}, {"<MODE:2>CW"}, {"<eor>"}}),
              (Records{"<CALL:4>DL1A<MODE:2>CW<eor>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {""}, {""}, {"<B:1>y<Eor>"}}),
              (Records{"<A:1>x<EOR>", "<B:1>y<Eor>"}));
    EXPECT_EQ(Assemble({{" <A:1>x <EOR>"}}), (Records{" <A:1>x <EOR>"}));
}

TEST(RecordAssembler, StartsANewRecordAfterEachEndMarkerOnALine) {
    EXPECT_EQ(Assemble({{"<A:1>x<EOR><B:1>y<eor> <C:1>z<EOR>"}}),
              (Records{"<A:1>x<EOR>", "<B:1>y<eor>", " <C:1>z<EOR>"}));
    // Blanks and tabs after the marker stay with the record they follow.
    EXPECT_EQ(Assemble({{"<A:1>x<EOR> \t "}, {"<B:1>y<EOR>"}}),
              (Records{"<A:1>x<EOR> \t ", "<B:1>y<EOR>"}));
}

TEST(RecordAssembler, HandsOverALastRecordWithoutMarkerUnlessItIsBlank) {
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<B:1>y"}}), (Records{"<A:1>x<EOR>", "<B:1>y"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {" \t"}, {""}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({}), Records{});
    EXPECT_EQ(Assemble({{""}, {""}}), Records{});
}

TEST(RecordAssembler, KeepsLineBreaksThatFallInsideAValue) {
    EXPECT_EQ(Assemble({{"<NOTES:1>", LF}, {"<CALL:4>DL1A<EOR>", LF}}),
              (Records{"<NOTES:1>\n<CALL:4>DL1A<EOR>"}));
    EXPECT_EQ(Assemble({{"<NOTES:12>", LF}, {"QRZ error", LF}, {"", LF}, {"<EOR>", LF}}),
              (Records{"<NOTES:12>\nQRZ error\n\n<EOR>"}));
    EXPECT_EQ(Assemble({{"<NOTES:8>ab"}, {"cd"}, {"<EOR>"}}),
              (Records{"<NOTES:8>ab\r\ncd\r\n<EOR>"}));
    EXPECT_EQ(Assemble({{"<NOTES:3>a", CR}, {"b<EOR>", CR}}), (Records{"<NOTES:3>a\rb<EOR>"}));
    // A value that ends inside a CR LF keeps only what its length counts.
    EXPECT_EQ(Assemble({{"<NOTES:2>a"}, {"<EOR>"}}), (Records{"<NOTES:2>a\r<EOR>"}));
}

TEST(RecordAssembler, DropsLineBreaksBetweenFields) {
    EXPECT_EQ(Assemble({{"<A:1>x", LF}, {"<B:0>", LF}, {"<EOR>", LF}}),
              (Records{"<A:1>x<B:0><EOR>"}));
}

TEST(RecordAssembler, DoesNotEndARecordAtAMarkerInsideAValue) {
    EXPECT_EQ(Assemble({{"<COMMENT:5><EOR><A:1>x<EOR>"}}),
              (Records{"<COMMENT:5><EOR><A:1>x<EOR>"}));
}

TEST(RecordAssembler, RecognisesOnlyWholeTagsWithinOneLine) {
    // Not tags: their ">" or digits are missing, so the text after them is not a value.
    for (std::string notATag : {"<A:>", "<:1>", "<A:1", "<A1>", "<A:1:>", "<A:x>", "<<A:1x>"}) {
        EXPECT_EQ(Assemble({{notATag + "<EOR>" + "<B:1>y<EOR>"}}),
                  (Records{notATag + "<EOR>", "<B:1>y<EOR>"}))
            << notATag;
    }
    // A tag split over two lines is none: the break is dropped, and <EOR> ends the record.
    EXPECT_EQ(Assemble({{"<A:"}, {"3><EOR>"}}), (Records{"<A:3><EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1:S>x<EOR>"}}), (Records{"<A:1:S>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:3:S><EOR>y<EOR>"}}), (Records{"<A:3:S><EOR>y<EOR>"}));
}

TEST(RecordAssembler, TakesAHugeLengthAsTheRestOfTheInput) {
    EXPECT_EQ(Assemble({{"<A:99999999999999999999999999>x<EOR>"}, {"<B:1>y<EOR>"}}),
              (Records{"<A:99999999999999999999999999>x<EOR>\r\n<B:1>y<EOR>\r\n"}));
}

}  // namespace
}  // namespace corvane
