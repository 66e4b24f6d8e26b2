// Records from lines: end markers, breaks inside values, tags.
#include "RecordAssembler.h"

#include <gtest/gtest.h>

#include "WellFormedRecord.h"

namespace corvane {
namespace {

struct SourceLine {
    std::string text;
    LineBreak lineBreak = LineBreak::CarriageReturnLineFeed;
};

struct AssembledRecord {
    std::string text;
    TRecordLayout layout;
};

std::vector<AssembledRecord> AssembleWithLayouts(const std::vector<SourceLine>& lines) {
    std::vector<AssembledRecord> records;
    RecordAssembler assembler(
        [&](const RecordAssembler::TRecord& record) {
            records.push_back({record.Text, record.Layout});
        },
        [](std::int64_t, std::string_view) {});
    for (const auto& line : lines) {
        assembler.AddLine(line.text, line.lineBreak);
    }
    assembler.Finish();
    return records;
}

std::vector<std::string> Assemble(const std::vector<SourceLine>& lines) {
    std::vector<std::string> texts;
    for (auto& record : AssembleWithLayouts(lines)) {
        texts.push_back(std::move(record.text));
    }
    return texts;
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

TEST(RecordAssembler, HandsOverALastRecordWithoutMarkerOnlyWhenItHoldsAField) {
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"<B:1>y"}}), (Records{"<A:1>x<EOR>", "<B:1>y"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {" \t"}, {""}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {std::string(4, '\0')}}), (Records{"<A:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<A:1>x<EOR>"}, {"-- end of log --"}, {"73"}}), (Records{"<A:1>x<EOR>"}));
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

TEST(RecordAssembler, LaysOutARecordWhoseValueItsMarkerCut) {
    const auto records = AssembleWithLayouts({{"<NAME:12>Bob<EOR>"}});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "<NAME:3>Bob<EOR>");
    EXPECT_TRUE(records[0].layout.WellFormed);
    EXPECT_EQ(records[0].layout.KeyFields, (std::vector<TKeyField>{{TFieldKind::Name, 0, 8, 11}}));
    EXPECT_EQ(records[0].layout.Marker, 11u);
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

TEST(RecordAssembler, RecognisesOnlyWholeTagsWithinOneLine) {
    // Not tags: their ">" or digits are missing, so the text after them is not a value.
    for (std::string notATag : {"<A:>", "<:1>", "<A:1", "<A1>", "<A:1:>", "<A:x>", "<<A:1x>"}) {
        EXPECT_EQ(Assemble({{notATag + "<EOR>" + "<B:1>y<EOR>"}}),
                  (Records{notATag + "<EOR>", "<B:1>y<EOR>"}))
            << notATag;
    }
    EXPECT_EQ(Assemble({{"<A:1:S>x<EOR>"}}), (Records{"<A:1:S>x<EOR>"}));
    // Names longer than the sixteen places the name scan takes at once.
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO:1>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO<B:1>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO<B:1>x<EOR>"}));
    EXPECT_EQ(Assemble({{"<APP_LOGGER_EXCHANGE_NO>5:<EOR>x<EOR>"}}),
              (Records{"<APP_LOGGER_EXCHANGE_NO>5:<EOR>", "x<EOR>"}));
}

TEST(RecordAssembler, FindsTheKeyFieldsAndMarkerOfAWellFormedRecord) {
    const auto records = AssembleWithLayouts(
        {{"<CALL:4>DL1A ", LF}, {"<NAME:3>a", LF}, {"b<name:1>c<Comment:0><comment:1>d<eor> "}});
    ASSERT_EQ(records.size(), 1u);
    const TRecordLayout& layout = records[0].layout;
    EXPECT_EQ(records[0].text, "<CALL:4>DL1A <NAME:3>a\nb<name:1>c<Comment:0><comment:1>d<eor> ");
    EXPECT_TRUE(layout.WellFormed);
    // Only the first NAME is a key field; every COMMENT is.
    EXPECT_EQ(layout.KeyFields, (std::vector<TKeyField>{{TFieldKind::Name, 13, 21, 24},
                                                        {TFieldKind::Comment, 33, 44, 44},
                                                        {TFieldKind::Comment, 44, 55, 56}}));
    EXPECT_EQ(layout.FieldCount, 5u);
    EXPECT_EQ(layout.Marker, 56u);
}

TEST(RecordAssembler, TellsARecordThatIsNotWellFormed) {
    const std::vector<std::vector<SourceLine>> sources = {
        {{"<A:3>x<y<EOR>"}},         // a "<" inside a value
        {{"<A:4>x"}, {"<<EOR>"}},    // ... on the value's next line
        {{"<A:"}, {"1>x<EOR>"}},     // a tag split over two lines
        {{"a < b <A:1>x<EOR>"}},     // a "<" that starts no tag
        {{"<A:1>x"}},                // no marker
        {{"<A:3000000000>x<EOR>"}},  // a length beyond an int
    };
    for (const auto& source : sources) {
        const auto records = AssembleWithLayouts(source);
        ASSERT_FALSE(records.empty()) << source[0].text;
        EXPECT_FALSE(records[0].layout.WellFormed) << records[0].text;
    }
}

TEST(RecordAssembler, LaysOutNoRecordOfMoreFieldsThanTheLimit) {
    for (const std::size_t fieldCount : {kMostLaidOutFields, kMostLaidOutFields + 1}) {
        std::string text;
        for (std::size_t i = 0; i < fieldCount; ++i) {
            text += "<COMMENT:1>x";
        }
        text += "<EOR>";
        const auto records = AssembleWithLayouts({{text}});
        ASSERT_EQ(records.size(), 1u);
        TRecordLayout parsed;
        ParseRecordLayout(text, parsed);
        const bool withinTheLimit = fieldCount <= kMostLaidOutFields;
        EXPECT_EQ(records[0].layout.WellFormed, withinTheLimit) << fieldCount;
        EXPECT_EQ(parsed.WellFormed, withinTheLimit) << fieldCount;
    }
}

TEST(RecordAssembler, ItsLayoutIsTheOneAParseOfTheRecordFinds) {
    const std::vector<std::string> pieces = {
        "<CALL:4>DL1A ",
        "<NOTES:12>two\r\nlines ",
        "<COMMENT:3:S>x<y",
        "<NAME:0>",
        "<A:1:x:y>z",
        "<COMM",
        "ENT:2>ab",
        "<eor>",
        "<EOR>",
        " \t",
        "loose text ",
        "<QTH:2>a>",
        "<Freq:1>7",
        "<qso_date:1>2",
        ">",
        "<",
        "<B:99>short",
        "<NAME:9>Bob",
        "<MODE:4>RTT",
        "<EO",
        "R>",
    };
    constexpr LineBreak kBreaks[] = {LineBreak::CarriageReturnLineFeed, LF, CR};
    std::uint32_t state = 2024;
    const auto next = [&](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    int wellFormed = 0;
    int records = 0;
    for (int source = 0; source < 2'000; ++source) {
        // The pieces' text, cut into lines at random places.
        std::string text;
        for (std::uint32_t n = next(30); n > 0; --n) {
            text += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
        }
        std::vector<SourceLine> lines;
        while (!text.empty()) {
            const std::size_t length = std::min<std::size_t>(text.size(), next(40));
            lines.push_back({text.substr(0, length), kBreaks[next(3)]});
            text.erase(0, length);
        }
        for (const auto& record : AssembleWithLayouts(lines)) {
            ++records;
            if (!record.layout.WellFormed) {
                continue;
            }
            ++wellFormed;
            TRecordLayout parsed;
            ParseRecordLayout(record.text, parsed);
            EXPECT_TRUE(parsed.WellFormed) << record.text;
            EXPECT_EQ(parsed.KeyFields, record.layout.KeyFields) << record.text;
            EXPECT_EQ(parsed.FieldCount, record.layout.FieldCount) << record.text;
            EXPECT_EQ(parsed.Marker, record.layout.Marker) << record.text;
        }
    }
    // Both kinds of record were met.
    EXPECT_GT(wellFormed, records / 10);
    EXPECT_LT(wellFormed, records * 9 / 10);
}

}  // namespace
}  // namespace corvane
