// The rewriting steps and the worked examples.
#include "rewriting/RecordRewriting.h"

#include <gtest/gtest.h>

#include <optional>

#include "ExpectError.h"

namespace corvane {
namespace {

using namespace std::string_literals;

// A blank is appended to whatever is typed, so Comment("") passes a single blank and not an empty
// text. The cases rely on that lone blank adding nothing: a record without FREQ, NAME or QTH comes
// back unchanged. Comment("x") passes "x ", which is written with its trailing blank counted, as
// <COMMENT:2>x .
TRewriteOptions Comment(std::string typed) {
    TRewriteOptions options;
    options.CommentText = typed + " ";
    return options;
}

// Builds on Comment, so a filter without a typed text still carries the lone blank that adds no
// comment. A case that passes the filter can therefore show the other steps without a typed
// comment mixed in.
TRewriteOptions Filter(std::string start, std::string end, std::string typed = "") {
    TRewriteOptions options = Comment(std::move(typed));
    options.UseDateFilter = true;
    options.StartDateText = std::move(start);
    options.EndDateText = std::move(end);
    return options;
}

// One table row. The expected text is optional so that a dropped record differs from a record that
// is kept and merely unchanged; a case that expects no change has to repeat its input.
struct RewriteCase {
    const char* what;
    TRewriteOptions options;
    std::string input;
    std::optional<std::string> expected;  // nothing: the record is dropped
};

// Runs each row on its own copy, since RewriteRecord changes the record in place. It uses EXPECT
// and not ASSERT, so one failing row does not hide the rows after it; the what text tells them
// apart.
void ExpectRewrites(const std::vector<RewriteCase>& cases) {
    for (const auto& c : cases) {
        std::string record = c.input;
        const bool kept = RewriteRecord(record, c.options);
        EXPECT_EQ(kept, c.expected.has_value()) << c.what;
        // For a dropped record this compares with the input: a record the filter refuses must also
        // be left untouched, not half rewritten.
        EXPECT_EQ(record, c.expected.value_or(c.input)) << c.what;
    }
}

// Shows the steps together and what the lengths count. In the first case the merged comment is
// "hello" (5), a blank, "Freq=14 085KHz" (14), a blank and "contest " (8), 29 in all, so its last
// blank is inside the value. The blank after <BAND:3>20M and after <NOTES:12>Anna,Hilltop is
// written behind the value and not counted. In the second case NAME leaves its place but the
// blanks on both sides of it stay, which gives the two blanks before BAND.
TEST(RewriteRecord, GivesTheWorkedExamples) {
    ExpectRewrites({
        {"all steps, comment for all QSOs", Comment("contest"),
         "<QSO_DATE:8>20070115<TIME_ON:4>1230<FREQ:8>14.08500<MODE:3>SSB<NAME:4>Anna"
         "<QTH:7>Hilltop<COMMENT:5>hello<EOR>",
         "<QSO_DATE:8>20070115<TIME_ON:4>1230<FREQ:8>14.08500<MODE:3>SSB<BAND:3>20M "
         "<NOTES:12>Anna,Hilltop <COMMENT:29>hello Freq=14 085KHz contest <EOR>"},
        {"filter passes, blanks around removed fields stay", Filter("20070101", "20070131"),
         "<QSO_DATE:8:D>20070115 <FREQ:7>7.03800 <MODE:2>CW <NAME:4>Anna <EOR>",
         "<QSO_DATE:8:D>20070115 <FREQ:7>7.03800 <MODE:2>CW  <BAND:3>40M <NOTES:5>Anna, "
         "<COMMENT:13>Freq=7 038KHz<EOR>"},
        {"filter drops a later date", Filter("20070101", "20070131"),
         "<QSO_DATE:8>20070215 <FREQ:7>7.03800 <MODE:2>CW <EOR>", std::nullopt},
        {"no FREQ: only the comment", Comment("contest"), "<QSO_DATE:8>20070115 <MODE:2>CW <EOR>",
         "<QSO_DATE:8>20070115 <MODE:2>CW <COMMENT:8>contest <EOR>"},
        {"nothing to do", Comment(""), "<CALL:4>DL1A <MODE:2>CW <EOR>",
         "<CALL:4>DL1A <MODE:2>CW <EOR>"},
    });
}

// Both ends of the range belong to it: with 20070110 to 20070120 those two days pass and 20070109
// does not. A record whose first QSO_DATE is absent or is not eight digits is dropped and raises
// no error. With the filter off the same field is not judged at all, so the value abc passes.
TEST(RewriteRecord, FiltersByTheValueOfTheFirstQsoDateField) {
    const auto filter = Filter("20070110", "20070120");
    // What it appends gives the other steps nothing to do, so a record that passes must come back
    // exactly as it went in.
    const auto withDate = [](std::string tag) { return tag + " <MODE:2>CW <EOR>"; };
    ExpectRewrites({
        {"start date passes", filter, withDate("<QSO_DATE:8>20070110"),
         withDate("<QSO_DATE:8>20070110")},
        {"end date passes", filter, withDate("<QSO_DATE:8>20070120"),
         withDate("<QSO_DATE:8>20070120")},
        {"day before start", filter, withDate("<QSO_DATE:8>20070109"), std::nullopt},
        {"lower-case indicator", filter, withDate("<qso_date:8:d>20070115"),
         withDate("<qso_date:8:d>20070115")},
        {"date not 8 digits", filter, withDate("<QSO_DATE:6>070115"), std::nullopt},
        {"date with letters", filter, withDate("<QSO_DATE:8>2007011x"), std::nullopt},
        {"no QSO_DATE even with a date at the 12th character", filter, "<TIME_ON:4>20070115 <EOR>",
         std::nullopt},
        {"short record", filter, "<EOR>", std::nullopt},
        {"second QSO_DATE is not read", filter, "<QSO_DATE:8>20060101<QSO_DATE:8>20070115<EOR>",
         std::nullopt},
        {"start after end drops all", Filter("20070120", "20070110"),
         withDate("<QSO_DATE:8>20070115"), std::nullopt},
        {"filter off ignores dates", Comment(""), "<QSO_DATE:3>abc<EOR>", "<QSO_DATE:3>abc<EOR>"},
    });
}

// The text is the part before the point, a blank, and exactly three digits after it. Missing
// digits are filled with zeros (14.1 gives 14 100) and surplus ones are cut, not rounded:
// 10489.899880 gives 10489 899, where rounding would give 900. An empty part before the point is
// written as 0, so .5 gives 0 500.
TEST(RewriteRecord, WritesTheFrequencyAsMegahertzAndThreeKilohertzDigits) {
    struct Case {
        // The band member holds the whole field with the blank behind it, or is empty where no
        // band may be added.
        std::string freqField, comment, band;
    };
    const Case cases[] = {
        {"<FREQ:7>7.03800", "Freq=7 038KHz", "<BAND:3>40M "},
        {"<FREQ:8>14.08500", "Freq=14 085KHz", "<BAND:3>20M "},
        {"<FREQ:9>144.30000", "Freq=144 300KHz", ""},
        {"<FREQ:4>14.1", "Freq=14 100KHz", "<BAND:3>20M "},
        {"<FREQ:2>14", "Freq=14 000KHz", "<BAND:3>20M "},
        {"<FREQ:3>14.", "Freq=14 000KHz", "<BAND:3>20M "},
        {"<FREQ:2>.5", "Freq=0 500KHz", ""},
        {"<FREQ:8>50.15000", "Freq=50 150KHz", ""},
        {"<FREQ:5>1.838", "Freq=1 838KHz", "<BAND:4>160M "},
        {"<FREQ:5>3.510", "Freq=3 510KHz", "<BAND:3>80M "},
        {"<FREQ:6>10.120", "Freq=10 120KHz", "<BAND:3>30M "},
        {"<FREQ:6>18.100", "Freq=18 100KHz", "<BAND:3>17M "},
        {"<FREQ:6>21.300", "Freq=21 300KHz", "<BAND:3>15M "},
        {"<FREQ:6>24.900", "Freq=24 900KHz", "<BAND:3>12M "},
        {"<FREQ:6>28.500", "Freq=28 500KHz", "<BAND:3>10M "},
        {"<FREQ:6>29.600", "Freq=29 600KHz", "<BAND:3>10M "},
        {"<FREQ:10>14.0850000", "Freq=14 085KHz", "<BAND:3>20M "},
        {"<FREQ:8:N>14.08500", "Freq=14 085KHz", "<BAND:3>20M "},
        {"<freq:18>14.233500000000001", "Freq=14 233KHz", "<BAND:3>20M "},
        {"<FREQ:12>10489.899880", "Freq=10489 899KHz", ""},
        // The megahertz are read as the number they write: 07 is no 7.
        {"<FREQ:5>07.03", "Freq=07 030KHz", ""},
        // Blanks around the number, counted in the length, are not part of it.
        {"<FREQ:8>14.0850 ", "Freq=14 085KHz", "<BAND:3>20M "},
        {"<FREQ:4>7.0 ", "Freq=7 000KHz", "<BAND:3>40M "},
        {"<FREQ:9>  14.085 ", "Freq=14 085KHz", "<BAND:3>20M "},
    };
    for (const auto& c : cases) {
        std::string record = "<CALL:4>DL1A" + c.freqField + "<EOR>";
        // ASSERT leaves the test at the first record that is not kept; without a date filter none
        // of these may be dropped.
        ASSERT_TRUE(RewriteRecord(record, Comment("")));
        // The FREQ field itself must survive as it was written; BAND and then COMMENT go between
        // it and the end marker. The comment's length is worked out from the expected text, 13 for
        // "Freq=7 038KHz".
        EXPECT_EQ(record, "<CALL:4>DL1A" + c.freqField + c.band + "<COMMENT:" +
                              std::to_string(c.comment.size()) + ">" + c.comment + "<EOR>")
            << c.freqField;
    }
}

// Such a value raises no error, unlike a length that is no number: the record is kept, its FREQ
// field stays, and neither a band nor a frequency text appears. A tab in front spoils the number,
// although blanks around it do not.
TEST(RewriteRecord, TreatsAFrequencyThatIsNoNumberAsNoFrequency) {
    for (std::string field :
         {"<FREQ:0>", "<FREQ:3>abc", "<FREQ:1>.", "<FREQ:7>14.08.5", "<FREQ:6>14,085",
          "<FREQ:6>14 085", "<FREQ:2>  ", "<FREQ:7>\t14.085"}) {
        std::string record = field + "<EOR>";
        ASSERT_TRUE(RewriteRecord(record, Comment("x")));
        EXPECT_EQ(record, field + "<COMMENT:2>x <EOR>") << field;
        // The first call has already put a comment into the record, so it is built afresh. Without
        // a typed text nothing at all may be added.
        record = field + "<EOR>";
        ASSERT_TRUE(RewriteRecord(record, Comment("")));
        EXPECT_EQ(record, field + "<EOR>") << field;
    }
}

// The band table at each of its edges: the last thousandth of a megahertz below a row, the row's
// first and last, and the first above it.
TEST(RewriteRecord, AddsTheBandOfEachRowOfTheTableAndNoOther) {
    struct Row {
        int megahertz;
        std::string band;  // empty: no row
    };
    // Rows with a band stand beside their neighbours without one, so a range that is a megahertz
    // too wide shows up. The band follows the whole megahertz: 7.000 and 7.999 both give 40M,
    // while 6.999 and 8.000 give none. 28 and 29 share 10M.
    const Row rows[] = {{0, ""},     {1, "160M"}, {2, ""},  {3, "80M"},  {4, ""},  {6, ""},
                        {7, "40M"},  {8, ""},     {9, ""},  {10, "30M"}, {11, ""}, {13, ""},
                        {14, "20M"}, {15, ""},    {17, ""}, {18, "17M"}, {19, ""}, {20, ""},
                        {21, "15M"}, {22, ""},    {23, ""}, {24, "12M"}, {25, ""}, {27, ""},
                        {28, "10M"}, {29, "10M"}, {30, ""}, {99, ""}};
    for (const auto& [megahertz, band] : rows) {
        for (const std::string kilohertz : {"000", "999"}) {
            const std::string frequency = std::to_string(megahertz) + "." + kilohertz;
            std::string record =
                "<FREQ:" + std::to_string(frequency.size()) + ">" + frequency + "<EOR>";
            // The 5 is the length of "<EOR>"; the new fields are expected between this part and
            // the marker. It must be taken before the call, which changes the record.
            const std::string before = record.substr(0, record.size() - 5);
            ASSERT_TRUE(RewriteRecord(record, Comment("")));
            const std::string bandField =
                band.empty() ? "" : "<BAND:" + std::to_string(band.size()) + ">" + band + " ";
            // The frequency text is expected even where no band is, as for 0.000, which gives
            // "Freq=0 000KHz".
            const std::string text = "Freq=" + std::to_string(megahertz) + " " + kilohertz + "KHz";
            EXPECT_EQ(record, before + bandField + "<COMMENT:" + std::to_string(text.size()) + ">" +
                                  text + "<EOR>")
                << frequency;
        }
    }
}

// A BAND field is added where the record has none and the frequency step wrote a frequency
// text: "BAND:" or "Freq=" anywhere else counts for nothing.
TEST(RewriteRecord, AddsABandWhereTheRecordHasNoBandField) {
    // A BAND field counts by its name alone. The one whose length is x still keeps a second BAND
    // out, and raises no error because its value is not needed. Text that merely looks like a band
    // or a frequency, inside a value, between fields or in the typed comment, neither prevents a
    // band nor supplies one.
    ExpectRewrites({
        {"a BAND field", Comment(""), "<BAND:3>20M<FREQ:5>7.030<EOR>",
         "<BAND:3>20M<FREQ:5>7.030<COMMENT:13>Freq=7 030KHz<EOR>"},
        {"a BAND field whose length is no number", Comment(""), "<band:x>20M<FREQ:5>7.030<EOR>",
         "<band:x>20M<FREQ:5>7.030<COMMENT:13>Freq=7 030KHz<EOR>"},
        {"MY_BAND is another field", Comment(""), "<MY_BAND:2>2m<FREQ:5>7.030<EOR>",
         "<MY_BAND:2>2m<FREQ:5>7.030<BAND:3>40M <COMMENT:13>Freq=7 030KHz<EOR>"},
        {"band: inside a comment", Comment(""), "<FREQ:5>7.030<COMMENT:9>band:none<EOR>",
         "<FREQ:5>7.030<BAND:3>40M <COMMENT:23>band:none Freq=7 030KHz<EOR>"},
        {"band: in the comment for all QSOs", Comment("band: 20m net"), "<FREQ:8>14.08500 <EOR>",
         "<FREQ:8>14.08500 <BAND:3>20M <COMMENT:29>Freq=14 085KHz band: 20m net <EOR>"},
        {"Freq= in a value", Comment(""), "<NOTES:9>Freq=28 x <FREQ:7>7.03000 <EOR>",
         "<NOTES:9>Freq=28 x <FREQ:7>7.03000 <BAND:3>40M <COMMENT:13>Freq=7 030KHz<EOR>"},
        {"Freq= between fields", Comment(""), "<FREQ:5>7.030 Freq=14 <EOR>",
         "<FREQ:5>7.030 Freq=14 <BAND:3>40M <COMMENT:13>Freq=7 030KHz<EOR>"},
        {"Freq= in the comment for all QSOs, no FREQ", Comment("Freq=14 x"), "<A:1>x<EOR>",
         "<A:1>x<COMMENT:10>Freq=14 x <EOR>"},
    });
}

// Only fields are read: a tag inside a value is the value's text.
TEST(RewriteRecord, ReadsTheFieldsAndNotTheTagsInsideValues) {
    // The length decides where a value ends. In the first case 16 covers "see <NAME:3>Bob " with
    // its last blank, so the field that follows is Hans, and only Hans moves to NOTES. The COMMENT
    // is taken from its place and written again before the marker, even though its text does not
    // change.
    ExpectRewrites({
        {"a NAME inside a comment", Comment(""),
         "<CALL:4>W1AW <COMMENT:16>see <NAME:3>Bob <NAME:4>Hans <EOR>",
         "<CALL:4>W1AW  <NOTES:5>Hans, <COMMENT:16>see <NAME:3>Bob <EOR>"},
        {"a FREQ inside a value", Comment(""), "<NOTES:18>old <FREQ:5>3.500 <FREQ:8>14.08500 <EOR>",
         "<NOTES:18>old <FREQ:5>3.500 <FREQ:8>14.08500 <BAND:3>20M "
         "<COMMENT:14>Freq=14 085KHz<EOR>"},
        {"a QSO_DATE inside a value", Filter("20070101", "20071231"),
         "<COMMENT:22>x<QSO_DATE:8>20990101 <QSO_DATE:8>20070115 <EOR>",
         "<QSO_DATE:8>20070115 <COMMENT:22>x<QSO_DATE:8>20990101 <EOR>"},
        {"a COMMENT inside a value", Comment(""), "<NOTES:14>a<COMMENT:1>b c<EOR>",
         "<NOTES:14>a<COMMENT:1>b c<EOR>"},
        {"a NAME whose \">\" is the marker's", Comment(""), "<CALL:1>x<NAME:5:<eor>",
         "<CALL:1>x<NAME:5:<eor>"},
        {"text after the marker", Comment(""), "<A:1>x<EOR><NAME:3>Bob", "<A:1>x<EOR><NAME:3>Bob"},
    });
}

// The order is the record's own comments, then the frequency text, then the typed text, joined by
// single blanks. An empty first comment still takes part in the join, hence the leading blank and
// the length 15. A typed blank reaches the step as two blanks and shrinks to one that is written,
// whereas the lone blank of an empty typed text is not. The merged field carries no data type:
// <COMMENT:3:S> with 3 characters and one of 100 become <COMMENT:104>.
TEST(RewriteRecord, MergesAllCommentsWithSingleBlanks) {
    ExpectRewrites({
        {"a typed single blank", Comment(" "), "<FREQ:8>14.08500<EOR>",
         "<FREQ:8>14.08500<BAND:3>20M <COMMENT:15>Freq=14 085KHz <EOR>"},
        {"a typed single blank, no FREQ", Comment(" "), "<EOR>", "<COMMENT:1> <EOR>"},
        {"empty first comment keeps a leading blank", Comment(""),
         "<COMMENT:0><FREQ:8>14.08500<EOR>",
         "<FREQ:8>14.08500<BAND:3>20M <COMMENT:15> Freq=14 085KHz<EOR>"},
        {"only an empty comment", Comment(""), "<COMMENT:0><EOR>", "<COMMENT:0><EOR>"},
        {"runs of blanks shrink", Comment("x"),
         "<COMMENT:11>first  part<FREQ:8>14.08500<comment:10>second one<EOR>",
         "<FREQ:8>14.08500<BAND:3>20M <COMMENT:39>first part second one Freq=14 085KHz x "
         "<EOR>"},
        {"a long merge gets three digits", Comment(""),
         "<COMMENT:60>" + std::string(60, 'a') + "<COMMENT:60>" + std::string(60, 'b') + "<EOR>",
         "<COMMENT:121>" + std::string(60, 'a') + " " + std::string(60, 'b') + "<EOR>"},
        {"indicator and long length", Comment(""),
         "<COMMENT:3:S>abc<COMMENT:100>" + std::string(100, 'c') + "<EOR>",
         "<COMMENT:104>abc " + std::string(100, 'c') + "<EOR>"},
    });
}

// Moves a run of two or three blanks through 30 letters, so that it falls at every offset, the two
// ends included. A run at the start or the end shrinks to one blank and is not trimmed away. The
// comment is the record's only one and no text is added to it, so shrinking must not depend on a
// merge.
TEST(RewriteRecord, ShrinksARunOfBlanksWhereverItStands) {
    for (const std::size_t run : {2, 3}) {
        for (std::size_t place = 0; place <= 30; ++place) {
            const std::string value =
                std::string(place, 'a') + std::string(run, ' ') + std::string(30 - place, 'b');
            const std::string shrunk = std::string(place, 'a') + " " + std::string(30 - place, 'b');
            const std::string input =
                "<COMMENT:" + std::to_string(value.size()) + ">" + value + "<EOR>";
            // 31 is the 30 letters and the one blank left of the run.
            const std::string expected = "<COMMENT:31>" + shrunk + "<EOR>";
            std::string record = input;
            RewriteRecord(record, Comment(""));
            EXPECT_EQ(record, expected) << run << " blanks at " << place;
        }
    }
}

// NOTES gets the name, a comma and the QTH, and the comma stays when one of them is missing:
// "Anna," and ",Town" both count 5. An empty NAME still counts as present and gives "," alone. A
// NOTES field already there is not extended; the new one is added as a second field before the
// marker, whose own spelling is kept.
TEST(RewriteRecord, MovesTheFirstNameAndQthIntoNotes) {
    ExpectRewrites({
        {"name alone", Comment(""), "<NAME:4>Anna<EOR>", "<NOTES:5>Anna, <EOR>"},
        {"qth alone", Comment(""), "<QTH:4>Town<EOR>", "<NOTES:5>,Town <EOR>"},
        {"empty name", Comment(""), "<NAME:0><EOR>", "<NOTES:1>, <EOR>"},
        {"blanks in a name", Comment(""), "<NAME:12>Anna Marie X<EOR>",
         "<NOTES:13>Anna Marie X, <EOR>"},
        {"second name stays, notes stay", Comment(""),
         "<NOTES:3>old<Name:4>Anna<NAME:3>Bob<qth:4>Town<EOR>",
         "<NOTES:3>old<NAME:3>Bob<NOTES:9>Anna,Town <EOR>"},
        {"case of values kept", Comment(""), "<NAME:4>aNNA<QTH:4>tOWN<eor>",
         "<NOTES:9>aNNA,tOWN <eor>"},
    });
}

// Taking out a field never makes an end marker of the text around it: a blank keeps them apart,
// and a mend says so.
TEST(RewriteRecord, KeepsApartAMarkerThatTakingOutAFieldWouldJoin) {
    struct Case {
        std::string record, rewritten;
        TMends mends;
    };
    // In the first case, taking out <NAME:1>x would bring "<EO" and "R>" together as an end marker
    // in the middle of the record. Only the join that completes a marker gets a blank: in the
    // second case three comments go, and the blank stands just before the ">". Two such joins by
    // the same step are expected as one mend with the count 2. In the last case "<E" and "R>" meet
    // as "<ER>", which is no marker, so there is neither blank nor mend.
    const Case cases[] = {
        {"<CALL:1>a<EO<NAME:1>xR><EOR>",
         "<CALL:1>a<EO R><NOTES:2>x, <EOR>",
         {{MarkerKeptApartMend("NAME")}}},
        {"<CALL:1>a<E<COMMENT:1>xO<comment:1>yR<COMMENT:0>><EOR>",
         "<CALL:1>a<EOR ><COMMENT:4>x y <EOR>",
         {{MarkerKeptApartMend("COMMENT")}}},
        {"<CALL:1>a<E<COMMENT:1>xOR><E<COMMENT:1>yOR><EOR>",
         "<CALL:1>a<E OR><E OR><COMMENT:3>x y<EOR>",
         {{MarkerKeptApartMend("COMMENT"), 2}}},
        {"<CALL:1>a<QTH:1>b<EO<COMMENT:0>R><EOR>",
         "<CALL:1>a<EO R><NOTES:2>,b <COMMENT:0><EOR>",
         {{MarkerKeptApartMend("COMMENT")}}},
        // Found by fuzzing: a last QSO without a marker gets its merged COMMENT in front.
        {"R><COMMENT:4>x<EO", "<COMMENT:4>x<EO R>", {{std::string(kMergedCommentKeptApartMend)}}},
        {"R><COMMENT:3>x<E", "<COMMENT:3>x<ER>", {}},
    };
    for (const auto& c : cases) {
        std::string record = c.record;
        // A fresh list for each case, so that the comparison sees the mends of this record alone.
        TMends mends;
        EXPECT_TRUE(RewriteRecord(record, Comment(""), &mends));
        EXPECT_EQ(record, c.rewritten) << c.record;
        EXPECT_EQ(mends, c.mends) << c.record;
    }
}

// The error quotes the length text exactly as it stands between the colons or the ">", even when
// it is empty. Digits too large for an int, such as 3000000000, fail with the same message as
// letters do. The length of a COMMENT is checked even when there is nothing to add to it.
TEST(RewriteRecord, FailsOnALengthThatIsNotANumber) {
    struct Case {
        TRewriteOptions options;
        // These are std::string and not char pointers because one case holds NUL bytes; its
        // literals need the s suffix, since a plain literal would end at the first NUL.
        std::string record, message;
    };
    const Case cases[] = {
        {Comment(""), "<NAME:x>Anna<EOR>", "'x' is not a valid integer value"},
        {Comment(""), "<QTH:>Town<EOR>", "'' is not a valid integer value"},
        {Comment(""), "<COMMENT:1x>a<EOR>", "'1x' is not a valid integer value"},
        {Comment(""), "<FREQ:8.5>14.08500<EOR>", "'8.5' is not a valid integer value"},
        // Found by fuzzing: the message keeps a NUL byte of the length text, and what follows.
        {Comment(""), "<NAME:\0\0or>a<EOR>"s, "'\0\0or' is not a valid integer value"s},
        {Filter("20070101", "20070131"), "<QSO_DATE:D>20070101<EOR>",
         "'D' is not a valid integer value"},
        {Comment(""), "<NAME:3000000000>Anna<EOR>", "'3000000000' is not a valid integer value"},
        // The first field of a kind is read: a second one's length is no matter.
        {Comment(""), "<QTH:x>a<QTH:1>b<EOR>", "'x' is not a valid integer value"},
        // Steps read in their order: FREQ before NAME before QTH before COMMENT.
        {Comment(""), "<COMMENT:y>a<QTH:z>b<NAME:x>c<EOR>", "'x' is not a valid integer value"},
        {Comment(""), "<NAME:x>c<FREQ:f>1<EOR>", "'f' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        std::string record = c.record;
        // Only the error and its message are checked here, not what the record holds after the
        // failure.
        EXPECT_CONVERSION_ERROR(RewriteRecord(record, c.options), c.message);
    }
    // A field that no step reads may have any length; a tag inside a value is no field.
    ExpectRewrites({
        {"MODE", Comment(""), "<MODE:x>CW<EOR>", "<MODE:x>CW<EOR>"},
        {"inside a value", Comment(""), "<NOTES:9><NAME:x>b<EOR>", "<NOTES:9><NAME:x>b<EOR>"},
        {"a dropped record reads no more", Filter("20070101", "20070131"),
         "<QSO_DATE:8>20080101<NAME:x>b<EOR>", std::nullopt},
    });
}

}  // namespace
}  // namespace corvane
