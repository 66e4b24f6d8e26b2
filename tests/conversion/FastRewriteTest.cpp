// The one scan against record assembly and the step-by-step rule: the same record, the same
// bytes taken, the same line breaks, wherever a block ends, with each byte scan.
#include "rewriting/FastRewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FirstRecord.h"
#include "adif/Mends.h"
#include "text/ConversionError.h"
#include "text/ProcessorFeatures.h"

namespace corvane {
namespace {

using TOutcome = TFastRecord::TOutcome;

// The typed text gets a blank appended, so Options("") hands over " " and not an empty text. The
// two dates are set in either case but stand beside UseDateFilter, which only the second argument
// turns on. They span January 2007, so a record dated 20070115 lies inside and one dated 20070301
// outside.
TRewriteOptions Options(std::string typed, bool filter = false) {
    TRewriteOptions options;
    options.CommentText = typed + " ";
    options.UseDateFilter = filter;
    options.StartDateText = "20070101";
    options.EndDateText = "20070131";
    return options;
}

using first_record::TFirstRecord;

// The fast scan of the record at the start of Bytes, appended after text already in the output,
// which must stay; the same as Scanned gives.
TFirstRecord Scan(std::string_view bytes, bool inputEnded, const TRewriteOptions& options) {
    // The bytes are copied and followed by a "<" and kScanPadding zero bytes, while the view
    // handed to the scan ends at bytes.size(). The tail must be appended before held.data() is
    // taken, because an append may move the buffer.
    std::string held(bytes);
    held += '<';
    held.append(kScanPadding, '\0');
    constexpr std::string_view kBefore = "written before";
    TextBuffer out;
    out += kBefore;
    FastRewriter rewriter(options);
    const TFastRecord record =
        rewriter.Rewrite(std::string_view(held.data(), bytes.size()), inputEnded, out);
    // This also guards the substr below, which throws when the output is shorter than kBefore.
    EXPECT_TRUE(out.View().starts_with(kBefore));
    const TFirstRecord scanned = first_record::FromScan(record, out.View().substr(kBefore.size()));
    // The check sits in this helper, so each source of the tests below is held against Scanned
    // too, even where the caller looks only at the outcome.
    EXPECT_EQ(scanned, first_record::Scanned(bytes, inputEnded, options));
    return scanned;
}

// Records are put together at random from the pieces, many of them broken. Where the scan takes
// one, the result must equal what Assembled gives; where it takes none, it must have written
// nothing.
TEST(FastRewriter, TakesRecordsAsAssemblyAndTheStepByStepRuleWould) {
    // Pieces chosen to meet every condition of the scan and to break each.
    const std::vector<std::string> pieces = {
        "<CALL:4>DL1A ",
        "<QSO_DATE:8>20070115 ",
        "<qso_date:8:d>20070301",
        "<FREQ:8>14.08500 ",
        "<freq:5>7.030",
        "<FREQ:3>abc",
        "<FREQ:9>144.30000",
        "<FREQ:5>07.03",
        "<FREQ:8>14.0850 ",
        "<NAME:4>Anna ",
        "<name:0>",
        "<QTH:7>Hilltop ",
        "<COMMENT:5>hello ",
        "<comment:11>first  part",
        "<COMMENT:0>",
        "<COMMENT:9>band:none",
        "<NOTES:8>FREQ=7 0",
        "<NOTES:9><NAME:3>x",
        "<NOTES:5><EOR>",
        "<BAND:3>20M ",
        "<MY_BAND:2>2m",
        "<COMMENT:3:S>x<y",
        "<MODE:2:>CW",
        "<A:1:S:4>z",
        "<NAME:x>bad",
        "<COMM",
        "ENT:2>ab",
        "<NOTES:4>a\r\nb",
        "<QTH:9>São Paulo",
        "<QTH:10>São Paulo",
        "<eor>",
        "<EOR>",
        " ",
        "\t",
        "\r\n",
        "\n",
        "\r",
        "loose text ",
        "QSO: 12 ",
        "Freq=21 0",
        "<",
        ">",
        "<E",
        "OR>",
        "<NAME:9>Bob",
        "<MODE:4>RTT",
        "<A:3000000000>x",
        "<EOH>",
    };
    const TRewriteOptions optionSets[] = {
        Options(""),          Options("contest"), Options(" "),
        Options("band:x"),    Options("x FREQ="), Options("Freq=1"),
        Options("<NAME:1>x"), Options("", true),  Options("dx", true),
    };
    // A fixed seed gives the same records on each run, so a failure can be repeated. The state is
    // not set back between the widths, so each width meets other records than the one before it.
    std::uint32_t state = 12345;
    // Gives a number from 0 to bound - 1; bound must not be 0. The product wraps at 32 bits, and
    // the upper half of the state is used. The first call, next(9), turns 12345 into 3554416254,
    // whose upper half is 54236, and 54236 % 9 is 2: the first source has two pieces.
    const auto next = [&](std::uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Sse2, TScanWidth::Plain}) {
        // The limit is set outside of any rewriter and holds until the next call, so it governs
        // each scan of the loop below.
        LimitScanWidth(width);
        int taken = 0;
        int sources = 0;
        for (int i = 0; i < 20'000; ++i) {
            std::string source;
            // Zero to eight pieces. Neighbours may join to something new: "<E" and "OR>" make a
            // marker, "<COMM" and "ENT:2>ab" make a field.
            for (std::uint32_t n = next(9); n > 0; --n) {
                source += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
            }
            // Four sources in five get a marker at their end; the others have one only if the
            // pieces hold it. The last marker has a second record behind it, which must not be
            // counted into the bytes taken.
            if (next(5) != 0) {
                const char* const markers[] = {"<EOR>",  "<EOR> \t",  "<eor>",
                                               "<Eor> ", "<EOR>\r\n", "<EOR> \r\n<A:1>x"};
                source += markers[next(6)];
            }
            const TRewriteOptions& options =
                optionSets[next(static_cast<std::uint32_t>(std::size(optionSets)))];
            ++sources;
            const TFirstRecord scanned = Scan(source, true, options);
            if (scanned.Outcome == TOutcome::NotTaken) {
                EXPECT_EQ(scanned.Written, "") << source;
                continue;
            }
            ++taken;
            TFirstRecord expected{};
            // Assembled throws on a record that cannot be converted. The scan must leave such a
            // record alone, so a throw after it took one is a failure, and there is nothing left
            // to compare.
            try {
                expected = first_record::Assembled(source, options);
            } catch (const ConversionError& error) {
                ADD_FAILURE() << "the scan took a record that fails: " << error.Text() << " in "
                              << source;
                continue;
            }
            EXPECT_EQ(scanned, expected)
                << source << " with comment '" << options.CommentText << "'";
        }
        // Both kinds of record were met.
        EXPECT_GT(taken, sources / 10);
        EXPECT_LT(taken, sources * 9 / 10);
    }
    // The limit outlasts the test. Tests that set no width themselves would otherwise run with
    // Plain, the last one of the loop.
    LimitScanWidth(TScanWidth::Avx2);
}

// The stops of sixty-four places are looked at once for several fields: a value, what follows it
// and the next tag's name may lie in the places looked at, reach past them, or fill them exactly.
TEST(FastRewriter, PassesValuesThatEndAnywhereAroundThePlacesLookedAt) {
    const std::string gaps[] = {" ", "", "  ", "\r\n", " \r\n", " \n\t", "\n", "\r"};
    // A value's last characters; one that holds a marker cuts the value, which leaves the
    // record to the step-by-step rule.
    struct ValueEnd {
        std::string text;
        // False where the scan must answer NotTaken, provided the value is long enough to hold the
        // text.
        bool taken;
    };
    const ValueEnd valueEnds[] = {
        {"x", true},   {":", true}, {"\r", true},     {"<", true},
        {"<a:", true}, {">", true}, {"<eOr>", false},
    };
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Sse2, TScanWidth::Plain}) {
        LimitScanWidth(width);
        // The length of the first value shifts all that follows. With 0 the COMMENT tag opens at
        // offset 9, with 29 at offset 39, with 58 at offset 68.
        for (const std::size_t before : {0, 29, 58, 61, 62}) {
            // Tries the lengths 0 to 70 one by one, jumps from 70 to 110, and goes on one by one
            // to 140.
            for (std::size_t length = 0; length <= 140; length += length == 70 ? 40 : 1) {
                for (const std::string& gap : gaps) {
                    for (const auto& [last, taken] : valueEnds) {
                        // A value too short for the ending is made of "v" alone. For "<eOr>",
                        // length 4 gives "vvvv", which holds no marker and is compared like the
                        // rest, while length 7 gives "vv<eOr>".
                        const bool endsSo = length >= last.size() && length != 0;
                        const std::string value =
                            endsSo ? std::string(length - last.size(), 'v') + last
                                   : std::string(length, 'v');
                        // The field behind the gap shows whether the scan goes on at the right
                        // place after the value.
                        const std::string source = "<CALL:" + std::to_string(before) + ">" +
                                                   std::string(before, 'c') +
                                                   " <COMMENT:" + std::to_string(length) + ">" +
                                                   value + gap + "<RST_RCVD:3>599 <EOR>\r\n";
                        const TFirstRecord scanned = Scan(source, true, Options("dx"));
                        if (endsSo && !taken) {
                            EXPECT_EQ(scanned.Outcome, TOutcome::NotTaken) << source;
                        } else {
                            EXPECT_EQ(scanned, first_record::Assembled(source, Options("dx")))
                                << source;
                        }
                    }
                }
            }
        }
    }
    LimitScanWidth(TScanWidth::Avx2);
}

// The shapes that real logs hold go by the scan.
TEST(FastRewriter, TakesWhatRealLogsHold) {
    const std::string sources[] = {
        // One field per line, with and without a blank before the line break, CR LF, LF and CR.
        "<CALL:4>DL1A\r\n<FREQ:5>7.030\r\n<NAME:4>Anna\r\n<eor>\r\n",
        "<CALL:4>DL1A \n<FREQ:5>7.030 \n<NAME:4>Anna \n<EOR>\n\n",
        "<CALL:4>DL1A\r<FREQ:5>7.030\r<NAME:4>Anna\r<EOR>\r",
        // Fields side by side without blanks, lower case, mixed case, typed tags.
        "<CALL:3>W2B<FREQ:4>21.4<QSO_DATE:8>20260429<BAND:3>15m<eor>\n",
        "<call:6>DL2MDQ <gridsquare:0> <qso_date:8>20231230 <freq:10>144.174753 <eor>\r\n",
        "<Call:5>K1ABC <QSO_Date:8>20220604 <CQz:2>05 <eor>\n",
        "<QSO_DATE:8:D>20230923 <QSO_DATE:8:d>20060101 <MODE:3:S>TOR <APP_X:0> <EOR>",
        // A blank or a tab in front of each QSO; text between fields and in front of the first.
        " <CALL:6>DS5USH <COMMENT:4>1995 <EOR>\n",
        "\t<CALL:4>DL1A\t<FREQ:5>7.030\t<EOR>\n",
        "<STATE:2>MO // Missouri <CNTY:9>MO,CASS // Cass <EOR>\n",
        "QSO: 12\r\n<CALL:4>DL1A <EOR>\r\n",
        // Values that hold a "<", a ">", a line break, a colon; an empty value.
        "<NOTES:6><<73>><COMMENT:7>a<b>c<d <FREQ:8>14.08500 <EOR>",
        "<NOTES:1>\n<NOTES:37>\nQRZ error notice:\n\nTU & 73 de SA6MWA\n<EOR>\n",
        "<COMMENT:36>SKCC: 16569S - Tom - NY; I was K3Y/9\n<EOR>\n",
        // A length that counts bytes of UTF-8 text.
        "<QTH:8>TORELL\xC3\x93 <EOR>\n",
        "<CALL:4>DL1A <COMMENT:2>hi <EOR> \r\n",
    };
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Sse2, TScanWidth::Plain}) {
        LimitScanWidth(width);
        for (const std::string& source : sources) {
            // The date filter is no reason to leave a record: one dated 20231230, outside the
            // filter's range, must still be taken.
            for (const TRewriteOptions& options : {Options(""), Options("dx"), Options("", true)}) {
                const TFirstRecord scanned = Scan(source, true, options);
                EXPECT_NE(scanned.Outcome, TOutcome::NotTaken) << source;
                EXPECT_EQ(scanned, first_record::Assembled(source, options)) << source;
            }
        }
    }
    LimitScanWidth(TScanWidth::Avx2);
}

TEST(FastRewriter, LeavesEveryOtherRecordToTheStepByStepRule) {
    struct Case {
        const char* what;
        std::string source;
        // A case that names only its text and source gets this default.
        TRewriteOptions options = Options("");
    };
    // Several cases turn on where the counted bytes end. "<A:3>x<EOR>" has the value "x<E", which
    // cuts into the marker. "São Paulo" is 9 characters but 10 bytes in UTF-8, so a length of 9
    // stops before the last "o" and may have been meant as characters; "Ferenc Tankó" has 12
    // characters and 13 bytes. 3000000000 is above 2147483647, the largest 32-bit int.
    const Case cases[] = {
        {"a \"<\" that opens no tag", "< <A:1>x<EOR>"},
        {"a \"<\" that opens no tag, a colon after it", "<A:1>x <B\r\n:1>y<EOR>"},
        {"a \">\" between fields", "<A:1>x >> <EOR>"},
        {"a header's marker in a record", "<EOH> <A:1>x<EOR>"},
        {"the marker in a value", "<A:7>x<eor>y <EOR>"},
        {"a marker that starts in a value's end", "<A:3>x<EOR> <B:1>y<EOR>"},
        {"a length that reaches past the marker", "<MODE:4>RTT<EOR>"},
        {"a length that reaches past the bytes, a marker in them", "<NAME:99999>x <EOR> "},
        {"a length beyond an int", "<A:3000000000>x<EOR>"},
        {"a length that is no number", "<A:x>y<EOR>"},
        {"an empty length", "<A:>y<EOR>"},
        {"an empty name", "<:1>y<EOR>"},
        {"a name cut by a line break", "<CA\r\nLL:4>DL1A <EOR>"},
        {"a length cut by a line break", "<A:1\r\n>x<EOR>"},
        {"a type cut by a line break", "<A:1:S\n>x<EOR>"},
        {"a marker cut by a line break", "<A:1>x<EO\r\nR>"},
        {"a marker cut by a line break between fields", "<A:1>x <E\r\nOR> <B:1>y<EOR>"},
        {"a length that may count UTF-8 characters", "<QTH:9>São Paulo <EOR>"},
        {"the same without a blank after", "<NAME:12>Ferenc Tankó<CALL:4>HA1X<EOR>"},
        {"no marker before the input ends", "<A:1>x"},
        {"text after the last QSO", "-- end of log --"},
        {"text after the last QSO, line breaks after it", "-- end of log --\r\n\r\n"},
        {"a closing tag after the last QSO", "<EOF>\r\n"},
    };
    for (const auto& c : cases) {
        // A record left alone must report no bytes, no line breaks and no text. The parentheses
        // keep the macro from splitting its arguments at the commas inside the braces.
        EXPECT_EQ(Scan(c.source, true, c.options), (TFirstRecord{TOutcome::NotTaken, 0, 0, ""}))
            << c.what;
    }
}

// Each source is cut after each of its bytes with the input not ended. A cut may give just two
// answers: NeedsMore, or the very result of the uncut source. NotTaken for a cut fails as well,
// since the uncut source is taken.
TEST(FastRewriter, AsksForMoreBytesWhereverABlockEndsInTheRecord) {
    const std::string sources[] = {
        "<CALL:4>DL1A <FREQ:8>14.08500\r\n<NAME:4>Anna <COMMENT:2>hi <EOR>\r\n<A:1>x",
        "\r\n\r\n  <QSO_DATE:8>20070115<NOTES:3>a\rb<eor> \t\r<A:1>x",
        "<A:1>x<EOR>  <B:1>y<EOR>",
        "<APP_LOGGER_EXCHANGE_NO:1>x<COMMENT:20>twenty characters !!<EOR>\n",
        "\r\n<CALL:4>DL1A \r\n<NAME:4>Anna \r\n<COMMENT:2>hi <EOR>\r\n<A:1>x",
        "<CALL:4>DL1A <COMMENT:12><NAME:1>x <x <EOR>\r\n<A:1>x",
        "QSO 1 <CALL:4>DL1A and <COMMENT:2>hi then <EOR>\r\n<A:1>x",
        "QSO: 1 <CALL:4>DL1A freq=7 ; note: x <COMMENT:2>hi <EOR>\r\n<A:1>x",
        "QSO 1\r\n<CALL:4>DL1A note\r\nmore <COMMENT:2>hi x\r\n<EOR>\r\n<A:1>x",
        "<MODE:3:S>SSB<A:1:>x<EOR>\r\n<A:1>x",
        "<CALL:6>DS5USH\n<QTH:10>São Paulo\n<EOR>\n<A:1>x",
    };
    for (const std::string& source : sources) {
        for (const TRewriteOptions& options : {Options("dx"), Options("", true)}) {
            const TFirstRecord whole = Scan(source, false, options);
            // The uncut source must give a finished result, or the cuts would have nothing valid
            // to be measured against.
            ASSERT_NE(whole.Outcome, TOutcome::NotTaken) << source;
            ASSERT_NE(whole.Outcome, TOutcome::NeedsMore) << source;
            for (std::size_t end = 0; end < source.size(); ++end) {
                const TFirstRecord cut =
                    Scan(std::string_view(source).substr(0, end), false, options);
                // A cut behind the marker may already be enough. If it is, the bytes taken must
                // agree too, so a cut between CR and LF must not settle for another count than the
                // whole source gives.
                if (cut.Outcome != TOutcome::NeedsMore) {
                    EXPECT_EQ(cut, whole) << source << " cut after " << end;
                }
            }
        }
    }
}

TEST(FastRewriter, TakesTheBlanksAndBreaksLeftAtTheEndOfTheInput) {
    // Two blanks, CR LF, a tab, LF and CR are 7 bytes. CR LF counts as one line break, so there
    // are 3.
    EXPECT_EQ(Scan("  \r\n\t\n\r", true, Options("dx")),
              (TFirstRecord{TOutcome::InputEnded, 7, 3, ""}));
    // While more input may come, the same bytes are not taken at all, and the counts stay 0.
    EXPECT_EQ(Scan("  \r\n\t\n\r", false, Options("dx")),
              (TFirstRecord{TOutcome::NeedsMore, 0, 0, ""}));
    EXPECT_EQ(Scan("", true, Options("dx")), (TFirstRecord{TOutcome::InputEnded, 0, 0, ""}));
    // Text with them may still be followed by a field.
    EXPECT_EQ(Scan("end\r\n", false, Options("dx")), (TFirstRecord{TOutcome::NeedsMore, 0, 0, ""}));
}

}  // namespace
}  // namespace corvane
