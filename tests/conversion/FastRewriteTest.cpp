// The fast scan against record assembly and the step-by-step rule: the same record, the same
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

// The range is January 2007 in every set, but it counts only when filter is true. Of the dates
// used below, 20070115 lies inside it and 20070301 outside. A blank is added to the typed text, so
// even an empty text gives a comment of one blank.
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
    // The view passed to Rewrite ends before the "<" and the kScanPadding zero bytes added here.
    // They lie in readable memory right behind the input without being part of it, so the result
    // must not count them as bytes of the record.
    std::string held(bytes);
    held += '<';
    held.append(kScanPadding, '\0');
    constexpr std::string_view kBefore = "written before";
    TextBuffer out;
    // Text put in first shows whether the scan only appends. It is checked for after the call and
    // then cut off, which leaves just what Rewrite added for the comparison.
    out += kBefore;
    FastRewriter rewriter(options);
    const TFastRecord record =
        rewriter.Rewrite(std::string_view(held.data(), bytes.size()), inputEnded, out);
    EXPECT_TRUE(out.View().starts_with(kBefore));
    const TFirstRecord scanned =
        first_record::FromScan(rewriter, record, out.View().substr(kBefore.size()));
    // Scan makes this check itself, at whichever width was last set, so each test that goes
    // through it compares the two for all its inputs without a check of its own.
    EXPECT_EQ(scanned, first_record::Scanned(bytes, inputEnded, options));
    return scanned;
}

// Draws sources at random from the pieces and compares whatever the scan takes with Assembled. The
// scan may refuse a source, but it must not take one that assembly fails on, and the bounds at the
// end keep refusal from becoming the rule.
TEST(FastRewriter, TakesWellFormedRecordsAsAssemblyAndTheStepByStepRuleWould) {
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
        "<NOTES:6>freq=1",
        "<NOTES:5>FREQ=",
        "<BAND:3>20M ",
        "<MY_BAND:2>2m",
        "<XBand:1>x",
        "<COMMENT:3:S>x<y",
        "<NAME:x>bad",
        "<COMM",
        "ENT:2>ab",
        "<NOTES:4>a\r\nb",
        "<eor>",
        "<EOR>",
        " ",
        "\t",
        "\r\n",
        "\n",
        "\r",
        "loose text ",
        "FREQ=21 0",
        "QSO: ",
        "ND: x",
        "Q=14 0",
        "a;b",
        "<A:1:x:y>z",
        "<X=Y:1>z",
        "<COMMENT:99>short",
        "<QTH:2>a>",
        ">",
        "<E",
        "OR>",
        "<eO",
        "r> ",
        "<NAME:9>Bob",
        "<MODE:4>RTT",
        "<A:3000000000>x",
    };
    // Several of these comments hold text shaped like a tag or a frequency themselves, so the
    // comment for all QSOs is varied along with the record. Only the last two sets filter by date.
    const TRewriteOptions optionSets[] = {
        Options(""),          Options("contest"), Options(" "),
        Options("band:x"),    Options("x FREQ="), Options("Freq=1"),
        Options("<NAME:1>x"), Options("", true),  Options("dx", true),
    };
    // The fixed start makes each run draw the same sources, so a failure can be repeated. The
    // state is not set back between widths, so the three widths meet different sequences.
    std::uint32_t state = 12345;
    const auto next = [&](std::uint32_t bound) {
        // The product wraps at 32 bits, which is well defined for unsigned numbers. The low bits
        // of such a generator repeat after short cycles, so the result is drawn from the upper
        // sixteen. A bound of 0 would divide by zero, and one above 65536 could not be reached in
        // full.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Sse2, TScanWidth::Plain}) {
        // The limit stays in force for later scans until it is set again, so one call covers all
        // the sources of this round.
        LimitScanWidth(width);
        int taken = 0;
        int sources = 0;
        for (int i = 0; i < 20'000; ++i) {
            std::string source;
            // Draws 0 to 8 pieces, so a source can be empty before an ending is added.
            for (std::uint32_t n = next(9); n > 0; --n) {
                source += pieces[next(static_cast<std::uint32_t>(pieces.size()))];
            }
            // Four sources in five get an ending. Some endings go on with blanks, a line break or
            // a further field, which tests how much is taken after the marker. The remaining fifth
            // has a marker only if its pieces happen to form one.
            if (next(5) != 0) {
                const char* const markers[] = {"<EOR>",  "<EOR> \t",  "<eor>",
                                               "<Eor> ", "<EOR>\r\n", "<EOR> \r\n<A:1>x"};
                source += markers[next(6)];
            }
            const TRewriteOptions& options =
                optionSets[next(static_cast<std::uint32_t>(std::size(optionSets)))];
            ++sources;
            const TFirstRecord scanned = Scan(source, true, options);
            // A refusal is an accepted answer for any source here. It must leave no text in the
            // output, though, since the record is then left to the step-by-step rule.
            if (scanned.Outcome == TOutcome::NotTaken) {
                EXPECT_EQ(scanned.Written, "") << source;
                continue;
            }
            ++taken;
            TFirstRecord expected{};
            try {
                expected = first_record::Assembled(source, options);
            } catch (const ConversionError& error) {
                ADD_FAILURE() << "the scan took a record that fails: " << error.Text() << " in "
                              << source;
                // Expected is still empty here, so comparing with it would only add a second,
                // misleading failure.
                continue;
            }
            EXPECT_EQ(scanned, expected)
                << source << " with comment '" << options.CommentText << "'";
        }
        // Both kinds of record were met.
        EXPECT_GT(taken, sources / 10);
        // With 20'000 sources for each width, more than 2'000 and fewer than 18'000 must be taken.
        // Without the lower bound, a scan that refused everything would pass through the early
        // continue unnoticed.
        EXPECT_LT(taken, sources * 9 / 10);
    }
    // The loop ends on the plain scan, and the limit outlives the test. Setting it back lets later
    // tests in the same program use the wide scan again.
    LimitScanWidth(TScanWidth::Avx2);
}

// The stops of sixty-four places are looked at once for several fields: a value, what follows it
// and the next tag's name may lie in the places looked at, reach past them, or fill them exactly.
TEST(FastRewriter, PassesValuesThatEndAnywhereAroundThePlacesLookedAt) {
    const std::string gaps[] = {" ", "", "  ", "\r\n", " \r\n", " \n\t"};
    // A value's last characters; those that a step would read as a tag or the marker leave the
    // record to the step-by-step rule.
    struct ValueEnd {
        std::string text;
        // Whether the scan must take a record whose value ends in this text. It applies only where
        // the value is long enough to hold the whole text.
        bool taken;
    };
    const ValueEnd valueEnds[] = {
        {"x", true}, {":", true}, {"\r", true}, {"<", true}, {"<a:", false}, {"<eOr>", false},
    };
    for (const TScanWidth width : {TScanWidth::Avx2, TScanWidth::Sse2, TScanWidth::Plain}) {
        LimitScanWidth(width);
        // The size of the CALL value moves the COMMENT tag along the record: for these five sizes
        // the tag starts at offset 9, 39, 68, 71 and 72, so it falls on both sides of place
        // sixty-four.
        for (const std::size_t before : {0, 29, 58, 61, 62}) {
            // Runs through 0 to 70 one by one, jumps from 70 to 110, and goes on one by one to
            // 140. That covers the surroundings of 64 and of 128 without the lengths in between.
            for (std::size_t length = 0; length <= 140; length += length == 70 ? 40 : 1) {
                for (const std::string& gap : gaps) {
                    for (const auto& [last, taken] : valueEnds) {
                        // A value too short for the ending is filled with "v" alone. With "<eOr>",
                        // length 3 gives "vvv", length 5 gives just "<eOr>", and length 70 gives
                        // 65 times "v" and then the ending.
                        const bool endsSo = length >= last.size() && length != 0;
                        const std::string value =
                            endsSo ? std::string(length - last.size(), 'v') + last
                                   : std::string(length, 'v');
                        // The length in the tag always equals the size of the value, so only the
                        // value's end moves, apart from the tag growing by a digit at 10 and again
                        // at 110.
                        const std::string source = "<CALL:" + std::to_string(before) + ">" +
                                                   std::string(before, 'c') +
                                                   " <COMMENT:" + std::to_string(length) + ">" +
                                                   value + gap + "<RST_RCVD:3>599 <EOR>\r\n";
                        const TFirstRecord scanned = Scan(source, true, Options("dx"));
                        // Only a value that really holds "<a:" or "<eOr>" must be refused. One
                        // that is too short for it is plain text and has to match assembly like
                        // the others.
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

// These sources must be refused outright, with nothing taken and nothing written, rather than
// taken up to the doubtful place.
TEST(FastRewriter, LeavesEveryOtherRecordToTheStepByStepRule) {
    struct Case {
        const char* what;
        std::string source;
        // A case that names no options gets a comment of one blank and no date filter.
        TRewriteOptions options = Options("");
    };
    // The lengths are exact where it matters: the 8 in the first source covers "x<NAME:1", and the
    // 7 in the second covers "x<eor>y". Taking "<NAME:1>x" out of "<E<NAME:1>xOR>" would leave
    // "<EOR>", and dropping the line break in "BA\r\nND:" would leave "BAND:", neither of which
    // stands in the source as it is.
    const Case cases[] = {
        {"a \"<\" in a value that may start a tag", "<A:8>x<NAME:1<EOR>"},
        {"the marker in a value", "<A:7>x<eor>y <EOR>"},
        {"a \"<\" with a line break after it", "<A:1>x <B\r\n<EOR>"},
        {"a marker that taking out NAME would join", "<E<NAME:1>xOR><EOR>"},
        {"a marker that a dropped line break would join", "<A:3>x<E\r\nOR> <EOR>"},
        {"the same after a value taken out", "<NAME:9>Bob \r\n<EO\nR>\r<A:1>x<EOR>"},
        {"a marker that taking out a COMMENT would join, another join near",
         "<A:1>z<NAME:1>y<E<COMMENT:1>xOR><EOR>"},
        {"a marker that taking out two COMMENTs side by side would join",
         "<E<COMMENT:1>x<COMMENT:1>yOR><EOR>"},
        {"a marker that taking out a COMMENT and a line break would join",
         "<E<COMMENT:1>x\r\nOR><EOR>"},
        {"text with a \":\" that a field taken out joins to a tag's name",
         "<A:4><COM<NAME:1>xMENT:2 hi <B:1>y<EOR>"},
        {"text with a \":\" that a line break dropped joins to \"BAND\"",
         "<A:2>BA\r\nND: <B:1>y<EOR>"},
        {"text with a \"=\" that a line break dropped joins to \"FREQ\"",
         "<A:4>FREQ\r\n=7 <B:1>y<EOR>"},
        {"text with a \":\" that a line break dropped joins to \"<QSO_DATE\"",
         "<A:1><\r\nQSO_DATE:8 20070115 <EOR>", Options("", true)},
        {"a tag cut by a line break", "<A:\r\n1>x<EOR>"},
        {"a marker cut by a line break after a blank", "<A:1>x<EO \r\nR>"},
        {"a line of a blank between a marker's parts", "<A:1>x<EO\r\n \r\nR>"},
        {"a line of more than a part between a marker's parts", "<A:1>x<E\r\nOX\r\nR> <EOR>"},
        {"a line that ends in no marker's start", "<A:1>x<EX\r\nR> <EOR>"},
        {"a line that starts with no marker's rest", "<A:1>x<EO\r\nX> <EOR>"},
        {"a marker's start before the input ends", "<A:1>x<EO\r\nR"},
        {"a marker's parts before the input ends", "<A:1>x<E\r\nO\r\n\r\nR"},
        {"a length that reaches past the marker", "<MODE:4>RTT<EOR>"},
        {"a length beyond an int", "<A:3000000000>x<EOR>"},
        {"a \"=\" in a tag", "<X=Y:1>z<EOR>"},
        {"an empty type", "<A:1:>x<EOR>"},
        {"no marker before the input ends", "<A:1>x"},
        {"text after the last QSO", "-- end of log --"},
        {"text after the last QSO, line breaks after it", "-- end of log --\r\n\r\n"},
        {"a \"<\" in the comment for all QSOs", "<A:1>x<EOR>", Options("<NAME:1>y")},
        {"a frequency text at the end of the comment for all QSOs, the marker not in capitals",
         "<A:1>x<eor>", Options("x Freq=")},
    };
    for (const auto& c : cases) {
        // The two zeros are the bytes and the line breaks taken.
        EXPECT_EQ(Scan(c.source, true, c.options), (TFirstRecord{TOutcome::NotTaken, 0, 0, ""}))
            << c.what;
    }
}

// A "<" that no step reads as a tag or the marker is text, in a value or between fields, also
// right before or after a field that the rewriting takes out; so is other text between fields
// that holds no ">", its line breaks dropped, its ":" and "=" read where every step sees what is
// before them: nine characters on from a field taken out or a line break dropped, or in front of
// the first field.
TEST(FastRewriter, TakesTextThatNoStepReadsAsATag) {
    // The last source sits right at the limit: "123456789" puts nine characters between the
    // COMMENT taken out and the ":". In the same source, "12345678FREQ" puts twelve between the
    // NAME and the "=".
    const std::string sources[] = {
        "log of DL1A<A:1>x<EOR>",
        "a < b <A:1>x and <COMMENT:2>hiEO <NAME:1>yR <EOR>",
        "<COMMENT:3>ab<COMM<NAME:1>xENT <EOR>\r\n",
        "< <CALL:5>PY2XX <QSO_DATE:8>20070115 <NAME:4>Lars <QTH:7>Sevilla <COMMENT:2>hi <EOR>\r\n",
        "<<A:1>x<< <eor>",
        "<A:1>x <E <COMMENT:2>hi<E <NAME:1>y<Q <EOR>",
        "<E<COMMENT:1>x <QTH:1>y<EOR>",
        "<NOTES:6><<73>><COMMENT:7>a<b>c<d <FREQ:8>14.08500 <EOR>",
        "<COMMENT:9>see <FREQ <NOTES:9>x<FREQ=7 <EOR>",
        "<NOTES:11>a<\r\nb\rBAND: <CALL:4>DL1A <EOR>\r\n",
        "< x<EOR>",
        "QSO: <CALL:4>DL1A <NAME:4>Anna <FREQ:5>7.030 <EOR>\r\n",
        "log; no. 1: x=y <A:1>x<EOR>",
        "<CALL:4>DL1A BAND: 20m <FREQ:5>7.030 <EOR>",
        "<CALL:4>DL1A note FREQ=7 MHz <A:1>x<eor>",
        "  \r\nFREQ=14 <A:1>x<eor>",
        "<A:2>BA<COMMENT:1>x then BAND: <EOR>",
        "<A:1>x\r\na;b <EOR>",
        "<A:1>x and\r\nthen <B:1>y<EOR>",
        "QSO 1\r\n<CALL:4>DL1A <NAME:4>Anna <EOR>\r\n",
        "<A:1>x a\rb\nc\r\n\r\nd <COMMENT:1>y\r\ne <EOR>",
        "<A:2>BA\r\nND <FREQ:5>7.030 <EOR>",
        "<A:2>BA<COMMENT:1>x123456789: <NAME:1>y12345678FREQ=3.5 <EOR>",
    };
    for (const std::string& source : sources) {
        for (const TRewriteOptions& options : {Options(""), Options("dx"), Options("", true)}) {
            const TFirstRecord scanned = Scan(source, true, options);
            // A refusal needs a check of its own, because the comparison inside Scan only asks
            // that both sides agree.
            EXPECT_NE(scanned.Outcome, TOutcome::NotTaken) << source;
            EXPECT_EQ(scanned, first_record::Assembled(source, options)) << source;
        }
    }
}

// Where taking out a COMMENT would join the text around it into an end marker, the merge keeps
// them apart with a blank and tells of it; so does the scan where no other join lies near.
TEST(FastRewriter, KeepsApartAMarkerThatTakingOutACommentWouldJoin) {
    struct Case {
        std::string source;
        // How often a blank must be put in, which is also how often the message about it is
        // expected.
        std::size_t blanks;
    };
    // In the first source, taking out "<COMMENT:1>x" would join "<E" and "OR>", so the output gets
    // "<E OR>" instead. The second source does this twice. In the last one the join gives only
    // "<EO>", which is no marker, so no blank is needed.
    const Case cases[] = {
        {"<E<COMMENT:1>xOR><EOR>", 1},
        {"<CALL:4>DL1A <E<COMMENT:1>xOR><E<COMMENT:1>yOR> <EOR>\r\n", 2},
        {"<e<comment:1>xoR> <eor>", 1},
        {"<NAME:1>y<E<COMMENT:1>xOR><EOR>", 1},
        {"\r\n<A:1>x<EO<COMMENT:1>xR> <E\r\nOR>", 1},
        {"<A:1>z <E<COMMENT:1>xO> <EOR>", 0},
    };
    for (const auto& [source, blanks] : cases) {
        for (const TRewriteOptions& options : {Options(""), Options("dx"), Options("", true)}) {
            const TFirstRecord scanned = Scan(source, true, options);
            EXPECT_NE(scanned.Outcome, TOutcome::NotTaken) << source;
            EXPECT_EQ(scanned, first_record::Assembled(source, options)) << source;
            // The message is expected only for a record that is kept. Whether the record is kept
            // at all is settled by the comparison with Assembled above.
            const bool kept = scanned.Outcome == TOutcome::Kept;
            EXPECT_EQ(std::ranges::count(scanned.Mends,
                                         first_record::MendLine(source.starts_with("\r\n") ? 2 : 1,
                                                                MarkerKeptApartMend("COMMENT"))),
                      kept ? blanks : 0)
                << source;
        }
    }
}

// Where a line ends in the start of an end marker and the lines after it hold its next parts or
// nothing, the last starting with its rest, assembly joins them and tells of it on the record's
// first line.
TEST(FastRewriter, JoinsAMarkerCutByLineBreaksAsAssemblyDoes) {
    // These cuts go beyond the ones generated below, with more than two parts, mixed kinds of line
    // break, or several empty lines in a row.
    std::vector<std::string> cuts = {"<\r\nE\r\nO\r\nR\r\n>", "<e\n\rO\r\r\nr\n\n>",
                                     "<E\r\n\r\n\r\nOR>"};
    for (const std::string_view marker : {"<EOR>", "<eOr>"}) {
        for (std::size_t head = 1; head < marker.size(); ++head) {
            for (const std::string_view lineBreak : {"\r\n", "\n", "\r"}) {
                for (const std::string& between :
                     {std::string(lineBreak), std::string(lineBreak) + std::string(lineBreak)}) {
                    // Cuts each marker after 1 to 4 characters, with one or two line breaks of
                    // each kind. Head 2 and "\r\n" give "<E\r\nOR>". That makes 2 x 4 x 3 x 2 = 48
                    // cuts besides the three above.
                    cuts.push_back(std::string(marker.substr(0, head)) + between +
                                   std::string(marker.substr(head)));
                }
            }
        }
    }
    for (const std::string& cut : cuts) {
        // The first source carries a date inside the range, the second has none. The second also
        // goes on with another record, which must not be taken along with the first.
        for (const std::string& source :
             {"\r\n<CALL:4>DL1A <COMMENT:2>hi <QSO_DATE:8>20070115 " + cut + " \r\n",
              " \r\n\r\n <NAME:4>Anna <FREQ:5>7.030" + cut + "<A:1>x<EOR>"}) {
            for (const TRewriteOptions& options : {Options(""), Options("dx"), Options("", true)}) {
                const TFirstRecord scanned = Scan(source, true, options);
                EXPECT_NE(scanned.Outcome, TOutcome::NotTaken) << source;
                EXPECT_EQ(scanned, first_record::Assembled(source, options)) << source;
                const std::int64_t firstText = source.starts_with("\r\n") ? 2 : 3;
                // Unlike the message about a blank, this one is expected with each set of options,
                // without asking whether the record was kept.
                EXPECT_EQ(scanned.Mends, std::vector<std::string>{first_record::MendLine(
                                             firstText, kMarkerJoinedMend)})
                    << source;
            }
        }
    }
}

// Cuts each source at every place before its end, as a block of input might. A cut scan may only
// ask for more or give the very result of the whole source.
TEST(FastRewriter, AsksForMoreBytesWhereverABlockEndsInTheRecord) {
    const std::string sources[] = {
        "<CALL:4>DL1A <FREQ:8>14.08500\r\n<NAME:4>Anna <COMMENT:2>hi <EOR>\r\n<A:1>x",
        "\r\n\r\n  <QSO_DATE:8>20070115<NOTES:3>a\rb<eor> \t\r<A:1>x",
        "<A:1>x<EOR>  <B:1>y<EOR>",
        "<APP_LOGGER_EXCHANGE_NO:1>x<COMMENT:20>twenty characters !!<EOR>\n",
        "\r\n<CALL:4>DL1A \r\n<NAME:4>Anna \r\n<COMMENT:2>hi <EOR>\r\n<A:1>x",
        "< <CALL:4>DL1A <E<COMMENT:4>a<b <x <EOR>\r\n<A:1>x",
        "QSO 1 <CALL:4>DL1A and <COMMENT:2>hi then <EOR>\r\n<A:1>x",
        "QSO: 1 <CALL:4>DL1A freq=7 ; note: x <COMMENT:2>hi <EOR>\r\n<A:1>x",
        "QSO 1\r\n<CALL:4>DL1A note\r\nmore <COMMENT:2>hi x\r\n<EOR>\r\n<A:1>x",
        "\r\n<CALL:4>DL1A <COMMENT:2>hi <EO\r\nR> \r\n<A:1>x",
        "<A:1>x<E\rOR>\r\n<A:1>x",
        "<A:1>x<eor\n>\t<A:1>x",
        "<A:1>x<E\r\n\r\nO\nR>\r\n<A:1>x",
        "<CALL:4>DL1A <E<COMMENT:1>xOR> <EOR>\r\n<A:1>x",
    };
    for (const std::string& source : sources) {
        for (const TRewriteOptions& options : {Options("dx"), Options("", true)}) {
            // The input is not marked as ended even here, so the bytes after the marker must be
            // enough for the scan to see where the record stops.
            const TFirstRecord whole = Scan(source, false, options);
            ASSERT_NE(whole.Outcome, TOutcome::NotTaken) << source;
            // If the whole source still asked for more, the loop below could pass without
            // comparing anything.
            ASSERT_NE(whole.Outcome, TOutcome::NeedsMore) << source;
            for (std::size_t end = 0; end < source.size(); ++end) {
                const TFirstRecord cut =
                    Scan(std::string_view(source).substr(0, end), false, options);
                // A cut that falls behind the record can already give the full answer, for
                // instance inside the "<B:1>y" of the third source. Any other answer, a refusal
                // included, fails the comparison.
                if (cut.Outcome != TOutcome::NeedsMore) {
                    EXPECT_EQ(cut, whole) << source << " cut after " << end;
                }
            }
        }
    }
}

TEST(FastRewriter, TakesTheBlanksAndBreaksLeftAtTheEndOfTheInput) {
    // Seven bytes hold three line breaks: "\r\n" counts once, and the "\n" and the "\r" at the end
    // count one each, since "\n\r" is no pair.
    EXPECT_EQ(Scan("  \r\n\t\n\r", true, Options("dx")),
              (TFirstRecord{TOutcome::InputEnded, 7, 3, ""}));
    // With more input to come, a field may still follow, and a "\n" may still complete the "\r" at
    // the end, so nothing is counted as taken yet.
    EXPECT_EQ(Scan("  \r\n\t\n\r", false, Options("dx")),
              (TFirstRecord{TOutcome::NeedsMore, 0, 0, ""}));
    EXPECT_EQ(Scan("", true, Options("dx")), (TFirstRecord{TOutcome::InputEnded, 0, 0, ""}));
    // Text with them may still be followed by a field.
    EXPECT_EQ(Scan("end\r\n", false, Options("dx")), (TFirstRecord{TOutcome::NeedsMore, 0, 0, ""}));
}

}  // namespace
}  // namespace corvane
