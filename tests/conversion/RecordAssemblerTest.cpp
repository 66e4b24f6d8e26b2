// Records from lines: end markers, breaks inside values, tags.
#include "reading/RecordAssembler.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct SourceLine {
    std::string text;
    LineBreak lineBreak = LineBreak::CarriageReturnLineFeed;
};

// The records assembled from Lines, as a run hands them over: a line that completes a record
// goes on with the next record from where it ended.
std::vector<std::string> Assemble(const std::vector<SourceLine>& lines) {
    std::vector<std::string> records;
    RecordAssembler assembler(
        [&](const RecordAssembler::TRecord& record) { records.push_back(record.Text); },
        [](std::int64_t, std::string_view) {});
    std::int64_t lineNumber = 1;
    for (const auto& line : lines) {
        for (std::string_view rest = line.text;;) {
            const std::size_t next = assembler.AddLine(rest, line.lineBreak, lineNumber);
            if (next == RecordAssembler::kRecordGoesOn || next == rest.size()) {
                break;
            }
            rest.remove_prefix(next);
        }
        ++lineNumber;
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

TEST(RecordAssembler, GivesWhereTheNextRecordStartsOnceALineCompletesOne) {
    RecordAssembler assembler([](const RecordAssembler::TRecord&) {},
                              [](std::int64_t, std::string_view) {});
    EXPECT_EQ(assembler.AddLine("<A:1>x", LineBreak::CarriageReturnLineFeed, 1),
              RecordAssembler::kRecordGoesOn);
    // The rest of the line starts the next record; blanks before it are that record's.
    EXPECT_EQ(assembler.AddLine("<B:1>y<EOR> <C:1>z", LineBreak::CarriageReturnLineFeed, 2), 11u);
    // Blanks alone stay with the record: the next starts after the line's break.
    EXPECT_EQ(assembler.AddLine("<C:1>z<eor> \t", LineBreak::CarriageReturnLineFeed, 2), 13u);
}

TEST(RecordAssembler, HandsOverALastRecordWithoutMarkerOnlyWhenItHoldsAField) {
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<B:1>y"}}), (Records{"<A:1>x<EOR>", "<B:1>y"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {" \t"}, {""}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {std::string(4, '\0')}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"-- end of log --"}, {"73"}}), (Records{"<A:1>x<EOR>"}));
    // A closing tag is no field tag: a "<", a name and a ":" make one.
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<EOF>"}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<APP_LoTW_EOF>"}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<X:"}}), (Records{"<A:1>x<EOR>", "<X:"}));
    EXPECT_EQ(Assemble({}), Records{});
    EXPECT_EQ(Assemble({{""}, {""}}), Records{});
    // Text in front of a field stays with its record.
    EXPECT_EQ(Assemble({{"log of DL1A"}, {"<A:1>x<EOR>"}, {"end"}, {"<B:1>y"}}),
              (Records{"log of DL1A<A:1>x<EOR>", "end<B:1>y"}));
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

TEST(RecordAssembler, EndsARecordAtAMarkerThatALengthReachesAndCutsThatValue) {
    struct Case {
        std::vector<SourceLine> lines;
        Records records;
    };
    const Case cases[] = {
        {{{"<MODE:4>RTT<EOR>"}, {"<CALL:5>K1XYZ<EOR>"}},
         {"<MODE:3>RTT<EOR>", "<CALL:5>K1XYZ<EOR>"}},
        {{{"<COMMENT:5><EOR><A:1>x<EOR>"}}, {"<COMMENT:0><EOR>", "<A:1>x<EOR>"}},
        {{{"<NAME:99999>Bob<eor> "}, {"<B:1>y<EOR>"}}, {"<NAME:3>Bob<eor> ", "<B:1>y<EOR>"}},
        {{{"<QSL_VIA:9:S>W1AW<EOR>"}}, {"<QSL_VIA:4:S>W1AW<EOR>"}},
        {{{"<NAME:0005>Bob<EOR>"}}, {"<NAME:3>Bob<EOR>"}},
        // A length that reaches into the marker, not past it.
        {{{"<A:2>x<EOR>"}}, {"<A:1>x<EOR>"}},
        // Over a line break into the next line's marker: the break is in the value.
        {{{"<NAME:10>Hans"}, {"<EOR>"}, {"<B:1>y<EOR>"}}, {"<NAME:6>Hans\r\n<EOR>", "<B:1>y<EOR>"}},
        {{{"<NOTES:9>ab", LF}, {"cd<EOR>", LF}}, {"<NOTES:5>ab\ncd<EOR>"}},
        // Lengths that end before the marker, blanks included, stay.
        {{{"<MODE:4>RTT <EOR>"}}, {"<MODE:4>RTT <EOR>"}},
        {{{"<A:1>x<B:0><EOR>"}}, {"<A:1>x<B:0><EOR>"}},
        // A length beyond an int stays, to fail where it is read; the record still ends.
        {{{"<A:99999999999999999999999999>x<EOR>"}, {"<B:1>y<EOR>"}},
         {"<A:99999999999999999999999999>x<EOR>", "<B:1>y<EOR>"}},
        // Its field has no value, so a line break after it lies between fields.
        {{{"<A:99999999999>x"}, {"y<EOR>"}}, {"<A:99999999999>xy<EOR>"}},
        // It passes over no value, so a field after it is still cut...
        {{{"<A:1>x <B:99999999999>y <MODE:4>RTT<EOR>"}},
         {"<A:1>x <B:99999999999>y <MODE:3>RTT<EOR>"}},
        // ...unless that field lies in the value of one before it, which is cut instead.
        {{{"<A:40>x <B:99999999999>y <C:9>z<EOR>"}}, {"<A:25>x <B:99999999999>y <C:9>z<EOR>"}},
        // A "<" that is no marker stays in the value.
        {{{"<A:4>a<bc<EOR>"}}, {"<A:4>a<bc<EOR>"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Assemble(c.lines), c.records) << c.lines[0].text;
    }
}

TEST(RecordAssembler, JoinsAnEndMarkerThatALineBreakCuts) {
    struct Case {
        std::vector<SourceLine> lines;
        Records records;
    };
    const Case cases[] = {
        {{{"<A:1>x <EO"}, {"R>"}, {"<B:1>y<EOR>"}}, {"<A:1>x <EOR>", "<B:1>y<EOR>"}},
        {{{"<A:1>x<", LF}, {"", LF}, {"e", LF}, {"oR><B:1>y<EOR>"}},
         {"<A:1>x<eoR>", "<B:1>y<EOR>"}},
        {{{"<A:1>x<EOR"}, {">  "}, {"<B:1>y<EOR>"}}, {"<A:1>x<EOR>  ", "<B:1>y<EOR>"}},
        // A value that ends with the line: the marker cuts it.
        {{{"<A:4>x<EO"}, {"R>"}}, {"<A:1>x<EOR>"}},
        // A field tag cut by a break is read whole too: the marker cuts its value.
        {{{"<NAME:"}, {"6>ab"}, {"cd<EOR>"}}, {"<NAME:4>abcd<EOR>"}},
        // A break that a value keeps leaves no marker.
        {{{"<A:6>x<EO"}, {"R>"}, {"<B:1>y<EOR>"}}, {"<A:6>x<EO\r\nR><B:1>y<EOR>"}},
        {{{"<A:1>x<EO"}, {"X>"}, {"<EOR>"}}, {"<A:1>x<EOX><EOR>"}},
        {{{"<A:1>x<EO"}}, {"<A:1>x<EO"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Assemble(c.lines), c.records) << c.lines[0].text;
    }
}

TEST(RecordAssembler, ReadsTagsByTheOneGrammar) {
    // No tags, or tags whose length is no number: the text after them is no value.
    for (std::string notATag : {"<A:>", "<:1>", "<A:1", "<A1>", "<A:x>", "<<A:1x>", "<A:1<>"}) {
        EXPECT_EQ(Assemble({{notATag + "<EOR>" + "<B:1>y<EOR>"}}),
                  (Records{notATag + "<EOR>", "<B:1>y<EOR>"}))
            << notATag;
    }
    // A data type is any text without "<" or ">", an empty one too: the length is the value's.
    EXPECT_EQ(Assemble({{"<A:1:S>x<EOR>"}}), (Records{"<A:1:S>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<MODE:12:>CW <EOR>"}}), (Records{"<MODE:3:>CW <EOR>"}));
    EXPECT_EQ(Assemble({{"<MODE:12:S:4>CW <EOR>"}}), (Records{"<MODE:3:S:4>CW <EOR>"}));
    EXPECT_EQ(Assemble({{"<NOTES:4:>a"}, {"b <EOR>"}}), (Records{"<NOTES:4:>a\r\nb <EOR>"}));
    // Names longer than the sixteen places the name scan takes at once.
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO:1>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO<B:1>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO<B:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO>5:<EOR>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO>5:<EOR>", "x<EOR>"}));
}

// A UTF-8 value whose length counts characters is read so; a line break that assembly dropped
// after a value ends it as the break would.
TEST(RecordAssembler, MendsALengthThatCountsCharacters) {
    EXPECT_EQ(Assemble({{"<QTH:9>São Paulo <EOR>"}}), (Records{"<QTH:10>São Paulo <EOR>"}));
    EXPECT_EQ(Assemble({{"<NAME:4>José", LF}, {"<EOR>"}}), (Records{"<NAME:5>José<EOR>"}));
    EXPECT_EQ(Assemble({{"<NAME:5>José"}, {"x <EOR>"}}), (Records{"<NAME:5>Joséx <EOR>"}));
    EXPECT_EQ(Assemble({{"<NAME:5>José"}, {"x", LF}, {" <EOR>"}}),
              (Records{"<NAME:5>Joséx <EOR>"}));
}

}  // namespace
}  // namespace corvane
