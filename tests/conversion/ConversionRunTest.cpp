// Whole runs over fixture files: header, records, messages, failures, faults and broken sources.
#include "run/ConversionRun.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <functional>
#include <numeric>

#include "ExpectError.h"
#include "RecordingHost.h"
#include "TestFiles.h"
#include "text/TextPrimitives.h"

namespace corvane {
namespace {

using Events = std::vector<std::string>;
using test::ReadBytes;
using test::RecordingHost;
using test::TempFolder;
using test::WriteBytes;

// Runs whole conversions over small logs in a temporary folder and compares the output's bytes,
// the order of the host's calls, the reported mends and the folder's names. The fixture writes the
// source, calls RunConversion with a RecordingHost and leaves the recorded calls for the test to
// read. Those calls pile up over several runs, so a test that compares the whole list after a
// further run clears it first. Derived hosts step in at one call, to look at the folder, change
// the source or start another run. Some tests take the step-by-step reading as the measure and
// expect the one scan to give the same, wherever the blocks end.
const std::string kHeader = "MixW2 log export\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n";

// gtest makes a new fixture for each test, so folder_ and host_ carry files and recorded calls
// from one Convert to the next within a test, but not into another test.
class ConversionRunTest : public testing::Test {
  protected:
    // Writes Bytes as log.adi and converts it with Settings (the source path is filled in).
    void Convert(const std::string& bytes, TConversionSettings settings = {}) {
        WriteBytes(Source(), bytes);
        settings.SourcePath = Source();
        RunConversion(settings, host_);
    }
    std::string Source() const { return folder_.File("log.adi"); }
    // The name the run chooses when OutputPath is left empty: the source's name without its
    // extension, followed by "_new.adi".
    std::string Output() const { return folder_.File("log_new.adi"); }
    // The last event of a run that succeeded, which is why many tests look at Events.back() alone.
    // It names the output without its folder.
    static std::string Summary(int records) {
        return "Information: Number of records: " + std::to_string(records) +
               "\nOutput file: log_new.adi";
    }
    // The whole list of events of one successful run, in order: the bar is made, hidden, pending
    // messages are handled, and the summary comes last. LineCount counts the source's lines with
    // the header, so kHeader and one record on a line of its own give 4.
    static Events Finished(std::int64_t lineCount, int records) {
        return {"bar 0.." + std::to_string(lineCount), "hide", "pending", Summary(records)};
    }

    // The names in the folder, sorted.
    std::vector<std::string> FolderNames() const { return test::NamesIn(folder_.Path()); }

    TempFolder folder_;
    RecordingHost host_;
};

// The first record spans two source lines; the break between its fields goes. NAME is taken out
// and returns as NOTES, and BAND follows from FREQ. COMMENT's length counts the blank at its end:
// "Freq=14 085KHz" is 14 characters, and with " test " that makes 20. The second record has 13 + 6
// = 19.
TEST_F(ConversionRunTest, CopiesTheHeaderAndWritesEachRecordAsOneLine) {
    Convert(kHeader +
                "<CALL:4>DL1A <QSO_DATE:8>20070115\r\n<FREQ:8>14.08500 <NAME:4>Anna <EOR>\r\n"
                "<CALL:4>OK1B <FREQ:5>7.030 <EOR>\r\n",
            {.CommentForAll = "test"});
    EXPECT_EQ(
        ReadBytes(Output()),
        kHeader +
            "<CALL:4>DL1A <QSO_DATE:8>20070115<FREQ:8>14.08500  <BAND:3>20M "
            "<NOTES:5>Anna, <COMMENT:20>Freq=14 085KHz test <EOR>\r\n"
            "<CALL:4>OK1B <FREQ:5>7.030 <BAND:3>40M <COMMENT:19>Freq=7 030KHz test <EOR>\r\n");
    EXPECT_EQ(host_.Events, Finished(6, 2));
    // The bar moves as the records are read, to the last line read.
    EXPECT_EQ(host_.Positions, (std::vector<std::int64_t>{6}));
}

// LF, CR and CR LF each end one line. The CR inside the second record splits it over two lines, so
// the source counts 5 lines for 2 records, and each break between lines is written as CR LF or,
// within a record, left out.
TEST_F(ConversionRunTest, ReadsEveryKindOfLineBreak) {
    const std::string records = "<CALL:4>DL1A<EOR>\n<CALL:4>OK1B\r<EOR>\r\n";
    Convert("export\n<eoh>\n" + records);
    EXPECT_EQ(ReadBytes(Output()), "export\r\n<eoh>\r\n<CALL:4>DL1A<EOR>\r\n<CALL:4>OK1B<EOR>\r\n");
    EXPECT_EQ(host_.Events, Finished(5, 2));
}

TEST_F(ConversionRunTest, EndsTheHeaderAtTheFirstLineHoldingEoh) {
    struct Case {
        std::string source, output;
        int records;
        // These are line numbers of the source, not of the output. The second case ends at 4
        // although its output has three lines, because the blank line after the header is read but
        // not written.
        std::vector<std::int64_t> barPositions;  // the last line read, once records are read
    };
    const Case cases[] = {
        {"WSJT-X ADIF Export<eoh>\r\n<CALL:4>DL1A<EOR>\r\n",
         "WSJT-X ADIF Export<eoh>\r\n<CALL:4>DL1A<EOR>\r\n",
         1,
         {2}},
        {"<adif_ver:5>3.0.8\n<EOH> \n\n<CALL:4>DL1A<EOR>\n",
         "<adif_ver:5>3.0.8\r\n<EOH> \r\n<CALL:4>DL1A<EOR>\r\n",
         1,
         {4}},
        // Records on the header's line start right after its first "<EOH>"...
        {"<EOH><CALL:4>DL1A<EOR>", "<EOH>\r\n<CALL:4>DL1A<EOR>\r\n", 1, {1}},
        {"Export <ADIF_VER:5>3.1.0 <EOH> <CALL:4>K1AB <FREQ:8>14.08500 <NAME:3>Bob <EOR> "
         "<CALL:4>K1AC <FREQ:7>7.03800 <EOR>",
         "Export <ADIF_VER:5>3.1.0 <EOH>\r\n"
         " <CALL:4>K1AB <FREQ:8>14.08500  <BAND:3>20M <NOTES:4>Bob, <COMMENT:14>Freq=14 085KHz"
         "<EOR>\r\n"
         " <CALL:4>K1AC <FREQ:7>7.03800 <BAND:3>40M <COMMENT:13>Freq=7 038KHz<EOR>\r\n",
         2,
         {1}},
        {"h <eoh><call:4>DL1A\n<eor>\n", "h <eoh>\r\n<call:4>DL1A<eor>\r\n", 1, {2}},
        // ...but text without a field stays on the header's line.
        {"<EOH> end of header\r\n<CALL:4>DL1A<EOR>\r\n",
         "<EOH> end of header\r\n<CALL:4>DL1A<EOR>\r\n",
         1,
         {2}},
        {"<CALL:4>DL1A<EOR>\n<CALL:4>OK1B<EOR>",
         "<CALL:4>DL1A<EOR>\r\n<CALL:4>OK1B<EOR>\r\n",
         2,
         {1, 2}},
        {"", "", 0, {}},
        {"only a header\r\n<EOH>\r\n", "only a header\r\n<EOH>\r\n", 0, {}},
    };
    for (const auto& c : cases) {
        // Both lists would otherwise still hold the earlier cases' entries, and Positions is
        // compared as a whole.
        host_.Events.clear();
        host_.Positions.clear();
        Convert(c.source);
        EXPECT_EQ(ReadBytes(Output()), c.output) << c.source;
        EXPECT_EQ(host_.Events.back(), Summary(c.records)) << c.source;
        EXPECT_EQ(host_.Positions, c.barPositions) << c.source;
    }
}

// CommentForAll is set so that a record made of the leftover text would show itself by a COMMENT
// of its own, besides raising the count. The filter's range is open, so the dated record stays
// with the filter on as well.
TEST_F(ConversionRunTest, WritesNoRecordForTextWithoutAFieldAfterTheLastMarker) {
    // The NUL bytes need their length spelled out: built from the literal alone, the string would
    // end at the first of them and be empty.
    for (const std::string& rest : {std::string("\r\n  \r\n\t\r\n"), std::string("\0\0\0\0", 4),
                                    std::string("-- end of log --\r\n")}) {
        for (const bool filter : {false, true}) {
            TConversionSettings settings{.CommentForAll = "x",
                                         .UseDateFilter = filter,
                                         .StartDate = kOpenStartDate,
                                         .EndDate = kOpenEndDate};
            Convert(kHeader + "<QSO_DATE:8>20070101<EOR>\r\n" + rest, settings);
            EXPECT_EQ(ReadBytes(Output()), kHeader + "<QSO_DATE:8>20070101<COMMENT:2>x <EOR>\r\n")
                << rest;
            EXPECT_EQ(host_.Events.back(), Summary(1)) << rest;
        }
    }
}

// Markers in the text, in any case.
std::size_t CountMarkers(const std::string& text) {
    // Markers may stand in small letters, so the search runs over a copy in capitals and the
    // caller's text stays as it is.
    std::string capitals = text;
    std::transform(capitals.begin(), capitals.end(), capitals.begin(), UpperAscii);
    std::size_t count = 0;
    for (std::size_t at = capitals.find("<EOR>"); at != std::string::npos;
         at = capitals.find("<EOR>", at + 1)) {
        ++count;
    }
    return count;
}

// A length that reaches past the marker is cut to what stands before it. In "<MODE:4>RTT<EOR>"
// four bytes would take "RTT<" and with it the marker's first character, so the next QSO would run
// into this one; the length becomes 3. Fields that the rewriting takes out follow the same rule:
// "<NAME:99999>Bob" gives a NOTES of 4, "Bob,". A length beyond an int, in a field the rewriting
// does not read, is written as it stood.
TEST_F(ConversionRunTest, EndsEveryQsoAtItsMarkerWhateverALengthClaims) {
    struct Case {
        const char* what;
        std::string records;  // after the header
        std::string output;   // after the header
        int qsos;
        // The default lets a case leave out its settings, which most of the table does.
        TConversionSettings settings{};
    };
    const Case cases[] = {
        {"a field the rewriting does not read, one too long",
         "<CALL:5>DL1AB <MODE:4>RTT<EOR>\r\n<CALL:5>K1XYZ <NAME:4>Hans <MODE:2>CW <EOR>\r\n",
         "<CALL:5>DL1AB <MODE:3>RTT<EOR>\r\n"
         "<CALL:5>K1XYZ  <MODE:2>CW <NOTES:5>Hans, <EOR>\r\n",
         2},
        {"a type indicator", "<QSL_VIA:9:S>W1AW<EOR>\r\n<CALL:4>W1AW<EOR>\r\n",
         "<QSL_VIA:4:S>W1AW<EOR>\r\n<CALL:4>W1AW<EOR>\r\n", 2},
        {"NAME, one too long", "<CALL:4>DL1A <NAME:4>Han<EOR>\r\n<CALL:4>OK1B <EOR>\r\n",
         "<CALL:4>DL1A <NOTES:4>Han, <EOR>\r\n<CALL:4>OK1B <EOR>\r\n", 2},
        {"NAME, far too long", "<CALL:4>DL1A <NAME:99999>Bob<EOR>\r\n<CALL:4>OK1B <EOR>\r\n",
         "<CALL:4>DL1A <NOTES:4>Bob, <EOR>\r\n<CALL:4>OK1B <EOR>\r\n", 2},
        {"QTH, far too long, two QSOs on a line",
         "<CALL:5>JA1AB <QTH:40>Tokyo<EOR> <CALL:4>W1AW <NAME:3>Bob<EOR>\r\n",
         "<CALL:5>JA1AB <NOTES:6>,Tokyo <EOR>\r\n <CALL:4>W1AW <NOTES:4>Bob, <EOR>\r\n", 2},
        {"COMMENT, over a line break into the next line's marker",
         "<CALL:4>DL1A <COMMENT:30>hello\r\n<EOR>\r\n<CALL:4>OK1B <EOR>\r\n",
         "<CALL:4>DL1A <COMMENT:7>hello\r\n<EOR>\r\n<CALL:4>OK1B <EOR>\r\n", 2},
        {"FREQ", "<CALL:4>DL1A <FREQ:9>14.085<EOR>\r\n<CALL:4>OK1B <EOR>\r\n",
         "<CALL:4>DL1A <FREQ:6>14.085<BAND:3>20M <COMMENT:14>Freq=14 085KHz<EOR>\r\n"
         "<CALL:4>OK1B <EOR>\r\n",
         2},
        {"QSO_DATE, read with the date filter on",
         "<CALL:4>DL1A <QSO_DATE:9>20070131<EOR>\r\n<CALL:4>OK1B <QSO_DATE:8>20070201<EOR>\r\n",
         "<CALL:4>DL1A <QSO_DATE:8>20070131<EOR>\r\n", 1,
         TConversionSettings{
             .UseDateFilter = true, .StartDate = {2007, 1, 1}, .EndDate = {2007, 1, 31}}},
        {"after a length beyond an int that the rewriting does not read",
         "<CALL:4>K1AB <NAME:3>Bob <NAME:99999999999>Ann <MODE:4>RTT<EOR>\r\n"
         "<CALL:4>K1AC <MODE:2>CW <EOR>\r\n",
         "<CALL:4>K1AB  <NAME:99999999999>Ann <MODE:3>RTT<NOTES:4>Bob, <EOR>\r\n"
         "<CALL:4>K1AC <MODE:2>CW <EOR>\r\n",
         2},
        {"the last field, after a length beyond an int",
         "<CALL:4>K1AB <ADDRESS:99999999999>Main St <QSO_DATE:9>20070131<EOR>\r\n",
         "<CALL:4>K1AB <ADDRESS:99999999999>Main St <QSO_DATE:8>20070131<COMMENT:2>x <EOR>\r\n", 1,
         TConversionSettings{.CommentForAll = "x"}},
        {"a marker cut by a line break",
         "<CALL:3>AA1 <FREQ:6>14.085 <NAME:3>Bob <COMMENT:3>one <EO\r\nR>\r\n"
         "<CALL:3>BB2 <FREQ:5>7.010 <NAME:3>Tom <QTH:4>Oslo <COMMENT:3>two <EOR>\r\n",
         "<CALL:3>AA1 <FREQ:6>14.085   <BAND:3>20M <NOTES:4>Bob, "
         "<COMMENT:18>one Freq=14 085KHz<EOR>\r\n"
         "<CALL:3>BB2 <FREQ:5>7.010    <BAND:3>40M <NOTES:8>Tom,Oslo "
         "<COMMENT:17>two Freq=7 010KHz<EOR>\r\n",
         2},
    };
    for (const auto& c : cases) {
        host_.Events.clear();
        Convert(kHeader + c.records, c.settings);
        const std::string output = ReadBytes(Output());
        EXPECT_EQ(output, kHeader + c.output) << c.what;
        EXPECT_EQ(host_.Events.back(), Summary(c.qsos)) << c.what;
        // These two checks hold for the table's expected texts as well: an expectation that had
        // itself lost a marker would pass the comparison of bytes but fail here.
        EXPECT_EQ(CountMarkers(output), static_cast<std::size_t>(c.qsos)) << c.what;
        EXPECT_TRUE(output.ends_with("<EOR>\r\n")) << c.what;
    }
}

TEST_F(ConversionRunTest, ReportsEachMendWithTheLineWhereItsRecordStarts) {
    // The header takes lines 1 to 3.
    Convert(kHeader +
            "<CALL:4>DL1A <MODE:4>RTT<EOR>\r\n"                        // 4
            "\r\n"                                                     // 5
            "  <CALL:4>OK1B <EO\r\n"                                   // 6
            "R>\r\n"                                                   // 7
            "<CALL:4>G4AB <EO<NAME:1>yR> <EOR> <CALL:4>F5XY<EOR>\r\n"  // 8
            "<QTH:9>Oslo<EOR>\r\n"                                     // 9
            "\r\n"                                                     // 10
            "  -- end of log --\r\n");                                 // 11
    EXPECT_EQ(host_.Mends, (std::vector<std::string>{
                               "line 4: the length of MODE ran past the <EOR>: 4 cut to 3",
                               "line 6: an <EOR> split over two lines was joined",
                               "line 8: taking out NAME would have joined the text around it "
                               "into an <EOR>: a blank keeps them apart",
                               "line 9: the length of QTH ran past the <EOR>: 9 cut to 4",
                               "line 11: text after the last QSO holds no field and was left out",
                           }));
    EXPECT_EQ(host_.Events.back(), Summary(5));

    // Records on the header's line start on it; blank lines and padding after the last QSO are
    // no text.
    host_.Mends.clear();
    Convert("export <EOH> <A:3>xy<EOR>\r\n<B:3>z<EOR>\r\n\r\n \t\r\n" + std::string(3, '\0'));
    EXPECT_EQ(host_.Mends, (std::vector<std::string>{
                               "line 1: the length of A ran past the <EOR>: 3 cut to 2",
                               "line 2: the length of B ran past the <EOR>: 3 cut to 1",
                           }));
}

// With no marker to put it in front of, the added COMMENT goes to the start of the record. The
// record still counts, and its line is ended with CR LF, but no marker is added to it.
TEST_F(ConversionRunTest, RewritesALastRecordWithoutMarker) {
    Convert(kHeader + "<CALL:4>DL1A<EOR>\r\n<CALL:4>OK1B", {.CommentForAll = "x"});
    EXPECT_EQ(ReadBytes(Output()),
              kHeader + "<CALL:4>DL1A<COMMENT:2>x <EOR>\r\n<COMMENT:2>x <CALL:4>OK1B\r\n");
    EXPECT_EQ(host_.Events.back(), Summary(2));
}

// Each marker ends a record, so the second one gets a line of its own. The marker in small letters
// stays small, and the blank after the last marker stays on its line.
TEST_F(ConversionRunTest, SplitsRecordsThatShareALine) {
    Convert(kHeader + "<CALL:4>DL1A<COMMENT:1>a<eor><CALL:4>OK1B<COMMENT:1>b<EOR> \r\n");
    EXPECT_EQ(ReadBytes(Output()), kHeader +
                                       "<CALL:4>DL1A<COMMENT:1>a<eor>\r\n"
                                       "<CALL:4>OK1B<COMMENT:1>b<EOR> \r\n");
    EXPECT_EQ(host_.Events.back(), Summary(2));
}

// The value is 12 bytes with its breaks: one LF, the nine of "QRZ error" and two LFs. Within a
// value they are kept byte for byte, while the break after the marker becomes CR LF. Dropping or
// widening one would make the length wrong.
TEST_F(ConversionRunTest, KeepsALineBreakInsideAValue) {
    Convert("h<eoh>\n<CALL:4>DL1A<NOTES:12>\nQRZ error\n\n<EOR>\n");
    EXPECT_EQ(ReadBytes(Output()), "h<eoh>\r\n<CALL:4>DL1A<NOTES:12>\nQRZ error\n\n<EOR>\r\n");
}

// Byte 26 ends the text, as it did in DOS text files. The line count stops there too: the bar runs
// to 4, the header's three lines and the first record's, and what follows the byte is neither
// counted nor written.
TEST_F(ConversionRunTest, StopsReadingAtByte26) {
    Convert(kHeader + "<CALL:4>DL1A<EOR>\r\n\x1a<CALL:4>OK1B<EOR>\r\n");
    EXPECT_EQ(ReadBytes(Output()), kHeader + "<CALL:4>DL1A<EOR>\r\n");
    EXPECT_EQ(host_.Events, Finished(4, 1));
}

TEST_F(ConversionRunTest, KeepsOnlyRecordsInTheDateRange) {
    // The dropped records have fields that the rewriting takes out: nothing of them may stay.
    const std::string records =
        "<CALL:4>DL1A<NAME:3>Ann<QSO_DATE:8>20070104<EOR>\r\n<QSO_DATE:8>20070105<EOR>\r\n"
        "<QSO_DATE:8:D>20070131<EOR>\r\n<CALL:4>DL1A<COMMENT:2>hi<QSO_DATE:8>20070201<EOR>\r\n"
        "<CALL:4>DL1A<EOR>\r\n";
    // Both ends of the range belong to it: the 5th and the 31st of January stay, the 4th and the
    // 1st of February go. The record without a date goes as well. "<QSO_DATE:8:D>" shows that a
    // type in the tag does not hinder reading the date.
    Convert(kHeader + records,
            {.UseDateFilter = true, .StartDate = {2007, 1, 5}, .EndDate = {2007, 1, 31}});
    EXPECT_EQ(ReadBytes(Output()),
              kHeader + "<QSO_DATE:8>20070105<EOR>\r\n<QSO_DATE:8:D>20070131<EOR>\r\n");
    EXPECT_EQ(host_.Events.back(), Summary(2));

    // A start after the end leaves no date in the range. The run still succeeds and writes an
    // output that holds the header alone.
    Convert(kHeader + records,
            {.UseDateFilter = true, .StartDate = {2007, 2, 1}, .EndDate = {2007, 1, 1}});
    EXPECT_EQ(ReadBytes(Output()), kHeader);
    EXPECT_EQ(host_.Events.back(), Summary(0));
}

// Three ways to have no source: no path, a path where nothing is, and a folder. Each is told
// through the host as an error and not thrown, and the single event shows that no bar was made
// before it.
TEST_F(ConversionRunTest, ReportsAMissingSourceAndTouchesNoFile) {
    RunConversion({}, host_);
    EXPECT_EQ(host_.Events, Events{"Error: No source file set!"});

    host_.Events.clear();
    RunConversion({.SourcePath = Source()}, host_);
    EXPECT_EQ(host_.Events, Events{"Error: \"" + Source() + "\" file not found."});

    host_.Events.clear();
    // The folder bears a source's extension, so nothing but its being a folder sets it apart from
    // a log. The last check looks for the output that this name would have led to.
    const std::string folder = folder_.File("sub.adi");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    RunConversion({.SourcePath = folder}, host_);
    EXPECT_EQ(host_.Events, Events{"Error: \"" + folder + "\" file not found."});
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(Output())));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(folder_.File("sub_new.adi"))));
}

// A host that looks at the folder each time the bar moves, while the records are read.
class FolderWatchingHost : public RecordingHost {
  public:
    explicit FolderWatchingHost(std::function<void()> look) : look_(std::move(look)) {}
    // The position is recorded first, so that this host can be read like a plain RecordingHost,
    // and then the look is taken in the middle of the run.
    void SetProgressPosition(std::int64_t done) override {
        RecordingHost::SetProgressPosition(done);
        look_();
    }

  private:
    std::function<void()> look_;
};

// The output appears whole or not at all. Until it is whole it grows under a name of its own,
// and an earlier file of its name stays as it was; a failed run leaves that file so.
TEST_F(ConversionRunTest, KeepsAnEarlierOutputUntilTheNewOneIsWhole) {
    const std::string converted = kHeader + "<NOTES:5>Anna, <EOR>\r\n";
    const std::string unfinished = Output() + ".corvane-unfinished";
    // Counts the looks: if the bar never moved, the checks in the lambda would not run, and the
    // test would pass without having seen the folder during the run.
    int looks = 0;
    FolderWatchingHost host([&] {
        ++looks;
        EXPECT_EQ(ReadBytes(Output()), "earlier");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(unfinished)));
    });
    WriteBytes(Source(), kHeader + "<NAME:4>Anna<EOR>\r\n");
    WriteBytes(Output(), "earlier");
    RunConversion({.SourcePath = Source()}, host);
    EXPECT_GT(looks, 0);
    EXPECT_EQ(ReadBytes(Output()), converted);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"log.adi", "log_new.adi"}));

    // A length that is no number fails the run after a record was written.
    const std::string bad =
        kHeader + "<NAME:4>Anna<EOR>\r\n<NAME:4x>Carl<EOR>\r\n<NAME:2>Di<EOR>\r\n";
    // The first record is well formed and the second fails, so the run breaks off when it has
    // already taken a record. The events end with "hide": neither pending messages nor a summary
    // follow a failure. The output still holds what the earlier run wrote.
    EXPECT_CONVERSION_ERROR(Convert(bad), "'4x' is not a valid integer value");
    EXPECT_EQ(host_.Events, (Events{"bar 0..6", "hide"}));
    EXPECT_EQ(ReadBytes(Output()), converted);
    EXPECT_EQ(ReadBytes(Source()), bad);
    // The same failure without an earlier output. The source alone is left in the folder, so
    // neither an output nor its unfinished file remains.
    std::filesystem::remove(std::filesystem::u8path(Output()));
    EXPECT_CONVERSION_ERROR(Convert(bad), "'4x' is not a valid integer value");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"log.adi"}));
}

TEST_F(ConversionRunTest, ReplacesALinkAtTheOutputsNameAndNeverWritesWhereItLeads) {
    namespace fs = std::filesystem;
    const std::string other = folder_.File("other.adi");
    const std::string converted = kHeader + "<CALL:4>DL1A<EOR>\r\n";
#ifdef _WIN32
    const bool kinds[] = {false};  // symbolic links need a privilege on Windows
#else
    const bool kinds[] = {true, false};
#endif
    // Writing through the link would change other.adi. The run puts a new file in the link's place
    // instead, so other.adi keeps its text and the output's name no longer leads to it.
    for (const bool symbolic : kinds) {
        SCOPED_TRACE(symbolic ? "a symbolic link" : "a hard link");
        WriteBytes(other, "another log");
        // A link can't be made at a name that is taken, and the second round finds the first one's
        // output there. In the first round there is nothing to remove, which is no error for
        // fs::remove.
        fs::remove(fs::u8path(Output()));
        if (symbolic) {
            fs::create_symlink(fs::u8path(other), fs::u8path(Output()));
        } else {
            fs::create_hard_link(fs::u8path(other), fs::u8path(Output()));
        }
        Convert(converted);
        EXPECT_EQ(ReadBytes(other), "another log");
        EXPECT_EQ(ReadBytes(Output()), converted);
        EXPECT_FALSE(fs::is_symlink(fs::u8path(Output())));
    }
}

// A chosen path is taken as it is: its extension stays and no "_new" is added. The summary again
// names the file without its folder.
TEST_F(ConversionRunTest, WritesToAChosenOutputAndNamesIt) {
    const std::string chosen = folder_.File("chosen.txt");
    Convert(kHeader + "<CALL:4>DL1A<EOR>\r\n", {.OutputPath = chosen});
    EXPECT_EQ(ReadBytes(chosen), kHeader + "<CALL:4>DL1A<EOR>\r\n");
    EXPECT_EQ(host_.Events.back(), "Information: Number of records: 1\nOutput file: chosen.txt");
}

// The output is refused after the lines were counted, so the bar has been made and must be hidden
// again. The text is the same that an output locked by another program gives on Windows.
TEST_F(ConversionRunTest, NeverWritesOverItsSource) {
    const std::string source = kHeader + "<CALL:4>DL1A<EOR>\r\n";
    EXPECT_CONVERSION_ERROR(Convert(source, {.OutputPath = Source()}), "I/O error 32");
    EXPECT_EQ(ReadBytes(Source()), source);
    EXPECT_EQ(host_.Events, (Events{"bar 0..4", "hide"}));
}

TEST_F(ConversionRunTest, ReportsAnOutputThatCannotBeCreatedByThePlatformsText) {
    std::filesystem::create_directory(std::filesystem::u8path(folder_.File("folder.adi")));
    struct Case {
        std::string outputPath, text;
    };
    // A missing folder and a folder in the output's place give different texts, and the two
    // platforms word them differently. In each case the bar is hidden, no summary follows and the
    // source keeps its bytes.
    const Case cases[] = {
#ifdef _WIN32
        {folder_.File("missing\\out.adi"), "Invalid filename"},
        {folder_.File("folder.adi"), "File access denied"},
#else
        {folder_.File("missing/out.adi"), "File not found"},
        {folder_.File("folder.adi"), "I/O error 21"},
#endif
    };
    const std::string source = kHeader + "<CALL:4>DL1A<EOR>\r\n";
    for (const auto& c : cases) {
        host_.Events.clear();
        EXPECT_CONVERSION_ERROR(Convert(source, {.OutputPath = c.outputPath}), c.text);
        EXPECT_EQ(host_.Events, (Events{"bar 0..4", "hide"}));
        EXPECT_EQ(ReadBytes(Source()), source);
    }
}

#ifdef _WIN32
TEST_F(ConversionRunTest, ReportsAnOutputLockedByAnotherProgram) {
    WriteBytes(Output(), "held");
    // A share mode of 0 refuses any other opening of the file while this handle is open, which
    // stands for a program that holds the output for itself.
    const HANDLE held = CreateFileW(std::filesystem::u8path(Output()).c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_CONVERSION_ERROR(Convert(kHeader + "<CALL:4>DL1A<EOR>\r\n"), "I/O error 32");
    // Closed before the output is read below, because the share mode of 0 would refuse that
    // reading too.
    CloseHandle(held);
    EXPECT_EQ(host_.Events, (Events{"bar 0..4", "hide"}));
    EXPECT_EQ(ReadBytes(Output()), "held");
}
#endif

// Paths are UTF-8 in the settings and in the summary. Accented Latin and Cyrillic letters together
// fit no single old Windows code page, so a detour through one would lose part of the name.
TEST_F(ConversionRunTest, ConvertsAPathWithCharactersBeyondAscii) {
    const std::string source = folder_.File("Gen\xC3\xA9ve \xD0\x9B\xD0\xBE\xD0\xB3.adi");
    WriteBytes(source, kHeader + "<CALL:4>DL1A<EOR>\r\n");
    RunConversion({.SourcePath = source}, host_);
    EXPECT_EQ(ReadBytes(folder_.File("Gen\xC3\xA9ve \xD0\x9B\xD0\xBE\xD0\xB3_new.adi")),
              kHeader + "<CALL:4>DL1A<EOR>\r\n");
    EXPECT_EQ(host_.Events.back(),
              "Information: Number of records: 1\nOutput file: "
              "Gen\xC3\xA9ve \xD0\x9B\xD0\xBE\xD0\xB3_new.adi");
}

// Sources that are broken on purpose: each converts or fails with its message, never crashes,
// and is left as it was.
TEST_F(ConversionRunTest, SurvivesBrokenSources) {
    std::string garbage;
    // The generator starts from a fixed number, so each run of the test sees the same 65,536 bytes
    // and a failure can be repeated. Its arithmetic wraps at 32 bits, which is defined for an
    // unsigned type, and the top byte is taken because the low bits of such a generator repeat
    // after a few steps.
    std::uint32_t state = 1;
    for (int i = 0; i < 65'536; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 24);
    }
    // The number has a million digits, but the message quotes the first 32 and three dots, so the
    // error text stays short.
    const std::string millionDigits = "<EOH>\r\n<NAME:" + std::string(1'000'000, '9') + ">a<EOR>";
    struct Case {
        const char* what;
        std::string source;
        const char* failure;  // nullptr: it converts
    };
    const Case cases[] = {
        {"binary garbage", garbage, nullptr},
        {"NUL bytes", std::string("<EOH>\r\n<CALL:4>D\0\0A<EOR>\0\r\n", 23), nullptr},
        // A tag's start with no ">" is no tag, and no field to read.
        {"a tag at the very end", "<EOH>\r\n<CALL:4>DL1A<EOR>\r\n<NAME:", nullptr},
        {"a tag with no length at the very end", "<EOH>\r\n<CALL:4>DL1A<EOR>\r\n<NAME:>",
         "'' is not a valid integer value"},
        {"a length past the end", "<EOH>\r\n<CALL:4>DL1A<EOR>\r\n<NAME:99>Anna\r\n", nullptr},
        {"a million digits", millionDigits,
         "'99999999999999999999999999999999...' is not a valid integer value"},
        {"nested <", "<EOH>\r\n" + std::string(100'000, '<') + "<EOR>\r\n", nullptr},
        {"a long header without <EOH>", std::string(1'000'000, 'h'), nullptr},
        {"CR only", "h\r<EOH>\r<CALL:4>DL1A<EOR>\r", nullptr},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "ADIF export\r\n<EOH>\r\n<CALL:4>DL1A<EOR>\r\n",
         nullptr},
    };
    for (const auto& c : cases) {
        host_.Events.clear();
        try {
            Convert(c.source);
            // Reached when the run converts, so a case that expects a failure fails here. The
            // catch below holds the opposite check.
            EXPECT_EQ(c.failure, nullptr) << c.what;
            EXPECT_TRUE(host_.Events.back().starts_with("Information: Number of records: "))
                << c.what;
        } catch (const ConversionError& error) {
            // ASSERT, not EXPECT: the next line compares with c.failure as text, which must not
            // happen when it is null.
            ASSERT_NE(c.failure, nullptr) << c.what << ": " << error.Text();
            EXPECT_EQ(error.Text(), c.failure) << c.what;
        }
        EXPECT_EQ(ReadBytes(Source()), c.source) << c.what;
        // The bar must be hidden whether the source converted or failed; otherwise it would stay
        // in the window after the error.
        EXPECT_NE(std::find(host_.Events.begin(), host_.Events.end(), "hide"), host_.Events.end())
            << c.what;
    }
}

TEST_F(ConversionRunTest, KeepsAByteOrderMarkInTheHeader) {
    Convert(
        "\xEF\xBB\xBF"
        "ADIF export\n<EOH>\n<CALL:4>DL1A<EOR>\n");
    EXPECT_EQ(ReadBytes(Output()),
              "\xEF\xBB\xBF"
              "ADIF export\r\n<EOH>\r\n<CALL:4>DL1A<EOR>\r\n");
}

// A host that changes the source after its lines were counted, as another program might.
class SourceChangingHost : public RecordingHost {
  public:
    SourceChangingHost(std::string path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {}
    // This call brings the line count, so the count is done, and the records are yet to be read. A
    // source rewritten here makes the count stale at just that point.
    void MakeProgressBar(std::int64_t lineCount) override {
        RecordingHost::MakeProgressBar(lineCount);
        WriteBytes(path_, bytes_);
    }

  private:
    std::string path_, bytes_;
};

TEST_F(ConversionRunTest, ConvertsWhatTheSourceHoldsWhenItChangesAfterTheCount) {
    const std::string shorter = kHeader + "<CALL:4>DL1A<EOR>\r\n";
    const std::string longer = shorter + "<CALL:4>OK1B<EOR>\r\n<CALL:4>G4AB<EOR>\r\n";
    // The source once grows from 4 lines to 6 and once shrinks from 6 to 4. The output and the
    // number of records follow what the source holds when it is read; the count serves the bar
    // alone.
    for (const auto& [counted, converted] :
         {std::pair{shorter, longer}, std::pair{longer, shorter}}) {
        WriteBytes(Source(), counted);
        SourceChangingHost host(Source(), converted);
        RunConversion({.SourcePath = Source()}, host);
        EXPECT_EQ(ReadBytes(Output()), converted);
        EXPECT_EQ(host.Events.back(), Summary(converted == longer ? 3 : 1));
    }
}

// With the unit None there are no bar events at all: pending messages and the summary are what is
// left of a successful run, and a failed one leaves no event. The output must be the same as with
// a bar.
TEST_F(ConversionRunTest, SparesTheLineCountWhenNoProgressIsShown) {
    const std::string source = kHeader + "<FREQ:5>7.030<NAME:4>Anna<EOR>\r\n<CALL:4>OK1B<EOR>\r\n";
    Convert(source);
    const std::string withBar = ReadBytes(Output());
    // A new host drops the first run's events. The unit must be set after this, or the assignment
    // would put it back to its default.
    host_ = {};
    host_.Unit = TProgressUnit::None;
    Convert(source);
    EXPECT_EQ(ReadBytes(Output()), withBar);
    EXPECT_EQ(host_.Events, (Events{"pending", Summary(2)}));

    // A failure leaves no bar to hide.
    host_.Events.clear();
    EXPECT_CONVERSION_ERROR(Convert(kHeader + "<NAME:4x>Carl<EOR>\r\n"),
                            "'4x' is not a valid integer value");
    EXPECT_EQ(host_.Events, Events{});
}

// The second run finds the first one's output already in place and must neither add to it nor be
// changed by it.
TEST_F(ConversionRunTest, ConvertsTheSameSourceTwiceAlike) {
    const std::string source = kHeader + "<FREQ:5>7.030<NAME:4>Anna<EOR>\r\n";
    Convert(source);
    const std::string first = ReadBytes(Output());
    Convert(source);
    EXPECT_EQ(ReadBytes(Output()), first);
    EXPECT_EQ(ReadBytes(Source()), source);
}

// Records of every kind that the one-scan rewriting hands to the step-by-step rule, among
// well-formed ones and those it mends as assembly does, on the header's line and after it.
const std::string kEveryKindOfRecord =
    "export <EOH> <CALL:4>DL1A <FREQ:6>14.085 <EOR>\r\n"
    "<CALL:4>OK1B <NAME:4>Anna\r\n<QSO_DATE:8>20070115 <EOR>\r\n"
    "<CALL:4>G4AB <COMMENT:7>a<b>c<d <QTH:4>Oslo <EOR>\r\n"          // "<" in a value
    "<CALL:4>F5XY <MODE:4>RTT<EOR>\r\n"                              // a length past the marker
    "<CALL:4>I2AB <EO\r\nR>\r\n"                                     // a marker over two lines
    "  <CALL:4>HB9A <E\n\nOR>\r\n"                                   // and over three
    "<CALL:4>W1AW <E<NAME:1>xOR> <EOR>\r\n"                          // taking out NAME joins one
    "<CALL:4>K1AB <E<COMMENT:1>xOR><E<COMMENT:1>yOR> <EOR>\r\n"      // and COMMENT, on the scan
    "<CALL:4>JA1A <NOTES:9>two\r\nlines<QSO_DATE:8>20070301<EOR>\n"  // a break in a value
    "<CALL:4>PY2A\r\n<eo\nr>\n"                                      // a marker cut after it
    "<CALL:4>EA3A <EOR\r\n>  <NOTES:70>" +
    std::string(70, 'n') +
    "<EOR>\r\n"  // a QSO after it
    "<CALL:4>VK2A text between <FREQ:5>7.030 fields <EOR>\r"
    "<CALL:4>ZL1A <ADDRESS:99999999999>1 Rd <QSO_DATE:9>20070131<EOR>"  // beyond an int
    "<call:4>pa0a<freq:8>3.5<name:3>Jan<eor>\r\n"
    "<CALL:4>UA3A <FREQ:12>  144.300  <QTH:6>Moscow <EOR>  \r\n"
    "<CALL:4>SP9A <FREQ:9>14.0853";  // no marker at the end
// The third setting keeps January 2007. Of the records above, that leaves OK1B of the 15th and
// ZL1A of the 31st, whose date becomes readable once its length of 9 is cut to 8; JA1A of March
// and those without a date are dropped.
const TConversionSettings kEverySetting[] = {
    {},
    {.CommentForAll = "contest"},
    {.CommentForAll = "x",
     .UseDateFilter = true,
     .StartDate = {2007, 1, 1},
     .EndDate = {2007, 1, 31}},
};

// Converts Source with every setting in blocks of 1 to 64 bytes and of a megabyte, step by step
// and with the one scan, which holds records whole up to its own limit or up to 40 bytes, and
// expects what the step-by-step way gives in blocks of a megabyte.
void ExpectAlikeWhereverTheBlocksEnd(const std::string& source, const std::string& output) {
    for (TConversionSettings settings : kEverySetting) {
        settings.SourcePath = source;
        RecordingHost expected;
        // The measure for all that follows: assembled step by step, with the default block size.
        RunConversion(settings, expected, {.FastScan = false});
        const std::string expectedOutput = ReadBytes(output);
        // If the source needed no mending, comparing the mends below would prove nothing.
        ASSERT_FALSE(expected.Mends.empty());
        // The sizes from 1 to 64 put a block's end at each place of a tag, a marker and a line
        // break somewhere among the runs. With the megabyte there are 65 sizes, and with three
        // ways to read that makes 195 runs for each setting.
        std::vector<std::size_t> blockSizes(64);
        std::iota(blockSizes.begin(), blockSizes.end(), 1);
        blockSizes.push_back(std::size_t{1} << 20);
        struct TWay {
            bool fastScan;
            std::size_t longestScanned;
        };
        // The limit of 40 bytes sends longer records to assembly while shorter ones are still
        // scanned, so one run goes back and forth between both paths.
        const TWay ways[] = {{true, TReadSettings{}.LongestScannedRecord}, {true, 40}, {false, 0}};
        for (const std::size_t blockSize : blockSizes) {
            for (const auto [fastScan, longestScanned] : ways) {
                RecordingHost host;
                RunConversion(settings, host,
                              {.BlockSize = blockSize,
                               .LongestScannedRecord = longestScanned,
                               .FastScan = fastScan});
                const std::string what =
                    settings.CommentForAll + " in blocks of " + std::to_string(blockSize) +
                    (fastScan ? ", one scan up to " + std::to_string(longestScanned)
                              : ", step by step");
                EXPECT_EQ(ReadBytes(output), expectedOutput) << what;
                EXPECT_EQ(host.Events, expected.Events) << what;
                EXPECT_EQ(host.Mends, expected.Mends) << what;
                // The last position alone is compared, because how often the bar moves on the way
                // there may depend on the size of the blocks.
                EXPECT_EQ(host.Positions.back(), expected.Positions.back()) << what;
            }
        }
    }
}

TEST_F(ConversionRunTest, ConvertsAlikeWhereverTheBlocksEnd) {
    WriteBytes(Source(), kEveryKindOfRecord);
    ExpectAlikeWhereverTheBlocksEnd(Source(), Output());
}

TEST_F(ConversionRunTest, ConvertsLongLinesAlikeWhereverTheirPartsEnd) {
    // Every kind of record again, each on a line longer than the blocks: such a line is read in
    // parts. Then a line of text with no tag, and values over a line break after a long line and
    // after a tag longer than a block.
    const std::string fields = [] {
        std::string many;
        // Twelve times nine bytes make 108, more than the largest of the small blocks, which is
        // 64.
        for (int i = 0; i < 12; ++i) {
            many += "<A:3>abc ";
        }
        return many;
    }();
    std::string longLines;
    std::size_t at = 0;
    // Copies the text up to each "<CALL:4>" and puts the fields there, so they stand in front of
    // the call. The search goes on one past the last hit, so as not to find it again, and at marks
    // what has been copied so far.
    for (std::size_t call = kEveryKindOfRecord.find("<CALL:4>"); call != std::string::npos;
         call = kEveryKindOfRecord.find("<CALL:4>", call + 1)) {
        longLines += kEveryKindOfRecord.substr(at, call - at) + fields;
        at = call;
    }
    // The last record gets the marker it lacked. Its "<FREQ:9>14.0853" now has seven characters
    // and a blank in front of that marker, so the length of 9 reaches into it by one and must be
    // mended. The 150 letters and the name of 80 are each longer than a block of 64.
    longLines += kEveryKindOfRecord.substr(at) + " <EOR>\r\n<CALL:4>RA9A " + std::string(150, 'r') +
                 "\r\n" + fields + "<NOTES:9>two\r\nlines" + fields + "<" + std::string(80, 'N') +
                 ":9>two\r\nlines<EOR>\r\n";
    WriteBytes(Source(), longLines);
    ExpectAlikeWhereverTheBlocksEnd(Source(), Output());
}

TEST_F(ConversionRunTest, ConvertsARecordOfManyBlocksAlike) {
    std::string record = "<CALL:4>DL1A <NAME:3>Bob ";
    // 200,000 fields of 12 bytes make 2.4 million bytes: more than two blocks of a megabyte, and
    // over 36 of the 65,536 bytes used below.
    for (int i = 0; i < 200000; ++i) {
        record += "<COMMENT:1>x";
    }
    WriteBytes(Source(), kHeader + record + "<FREQ:6>14.085 <EOR>\r\n<CALL:4>OK1B <EOR>\r\n");
    RecordingHost expected;
    RunConversion({.SourcePath = Source()}, expected, {.FastScan = false});
    const std::string expectedOutput = ReadBytes(Output());
    // Held whole for the scan, or past the longest record scanned and so assembled.
    const TReadSettings readings[] = {
        {.BlockSize = std::size_t{1} << 16, .LongestScannedRecord = std::size_t{1} << 26},
        {.BlockSize = std::size_t{1} << 20, .LongestScannedRecord = std::size_t{1} << 26},
        {.BlockSize = std::size_t{1} << 16}};
    for (const TReadSettings& reading : readings) {
        RecordingHost host;
        RunConversion({.SourcePath = Source()}, host, reading);
        const std::string what = std::to_string(reading.BlockSize) + " up to " +
                                 std::to_string(reading.LongestScannedRecord);
        EXPECT_EQ(ReadBytes(Output()), expectedOutput) << what;
        EXPECT_EQ(host.Events, expected.Events) << what;
    }
}

// Text in front of a record's first "<" is held up to a limit; past it, all of that text is left
// out, on both paths alike: a QSO after it starts at its "<", and text after the last QSO goes.
// Blanks and NUL bytes go without a word. Here the limit is 64 bytes, and so is the longest
// record held for the scan, so that the lines come in parts of a few blocks.
TEST_F(ConversionRunTest, LeavesOutATooLongTextInFrontOfARecordOnBothPaths) {
    std::string notes;
    std::string ends;
    for (int i = 0; i < 10; ++i) {
        notes += "note " + std::to_string(i) + "\r\n";
        ends += "-- end of log --\r\n";
    }
    const std::string qso = "<CALL:4>DL1A <FREQ:5>7.030 <EOR>\r\n";
    const std::string rewritten =
        "<CALL:4>DL1A <FREQ:5>7.030 <BAND:3>40M <COMMENT:13>Freq=7 030KHz<EOR>\r\n";
    // The mend's wording is fixed: it speaks of a megabyte although the limit set here is 64
    // bytes. Blanks and NUL bytes are left out with no mend, so the second case expects none. In
    // the last case the 8 bytes of "QSO: 12 " are within the limit and stay in front of their QSO.
    struct Case {
        std::string records, output;
        std::vector<std::string> mends;
    };
    const Case cases[] = {
        {notes + qso + ends,
         rewritten,
         {"line 4: more than a megabyte of text in front of the QSO holds no field and was left "
          "out",
          "line 15: text after the last QSO holds no field and was left out"}},
        {std::string(100, '\0') + qso + std::string(100, ' '), rewritten, {}},
        // A record whose first "<" opens no tag, its text in front left out: its mends name the
        // line of that "<", however the line comes in parts.
        {"20<EOR>" + std::string(70, 'j') + "<NOTES:1 x" + std::string(60, 'y') + " <\r\neor>\r\n",
         "20<EOR>\r\n<NOTES:1 x" + std::string(60, 'y') + " <eor>\r\n",
         {"line 4: an <EOR> split over two lines was joined",
          "line 4: more than a megabyte of text in front of the QSO holds no field and was left "
          "out"}},
        // Blanks after a marker that start the next record, however the line comes in parts.
        {qso.substr(0, qso.size() - 2) + std::string(100, ' ') + "<Q>=x",
         rewritten,
         {"line 4: text after the last QSO holds no field and was left out"}},
        // Within the limit the text stays with its QSO, as ever.
        {"QSO: 12 " + qso, "QSO: 12 " + rewritten, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records.substr(0, 20));
        WriteBytes(Source(), kHeader + c.records);
        // Step by step, and with the scan holding records up to 64 bytes or up to its own limit,
        // where it reads on until the text in front passes its longest.
        for (const std::size_t longestScanned :
             {std::size_t{0}, std::size_t{64}, TReadSettings{}.LongestScannedRecord}) {
            // Blocks of 7 and 13 bytes cut the same text at different places, so text past the
            // limit comes in many parts; a block of 65,536 holds each of these sources whole.
            for (const std::size_t blockSize :
                 {std::size_t{7}, std::size_t{13}, std::size_t{1} << 16}) {
                RecordingHost host;
                // A longestScanned of 0 is this loop's own mark for the step-by-step way: it turns
                // FastScan off, and the limit handed over is then raised to 1.
                RunConversion({.SourcePath = Source()}, host,
                              {.BlockSize = blockSize,
                               .LongestScannedRecord = std::max<std::size_t>(longestScanned, 1),
                               .LongestTextInFront = 64,
                               .FastScan = longestScanned != 0});
                const std::string what =
                    std::to_string(longestScanned) + " in blocks of " + std::to_string(blockSize);
                EXPECT_EQ(ReadBytes(Output()), kHeader + c.output) << what;
                EXPECT_EQ(host.Mends, c.mends) << what;
            }
        }
    }
}

TEST_F(ConversionRunTest, NamesTheOutputOfAFileNameWithoutOrStartingWithADot) {
    struct Case {
        std::string source, output, summary;
    };
    // What stands in front of the dot is the base of the output's name. For ".adi" that is the
    // folder with its separator and nothing more, so the output is "_new.adi" in the same folder.
    // A name without a dot is taken whole.
    const Case cases[] = {
        {"log", "log_new.adi", "log_new.adi"},
        {".adi", "_new.adi", ""},  // the base ends in the folder's separator
    };
    for (const auto& c : cases) {
        WriteBytes(folder_.File(c.source), kHeader);
        host_.Events.clear();
        RunConversion({.SourcePath = folder_.File(c.source)}, host_);
        EXPECT_EQ(ReadBytes(folder_.File(c.output)), kHeader) << c.source;
    }
}

// Two folder names of 120, a file name of 64 and two separators already make 306 characters,
// however short the temporary folder's path is. That is beyond the 260 of Windows' MAX_PATH, while
// each single name stays below the usual limit of 255.
TEST_F(ConversionRunTest, ConvertsAPathOf300Characters) {
    std::string folder = folder_.File(std::string(120, 'a'));
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    folder += std::string(1, std::filesystem::path::preferred_separator) + std::string(120, 'b');
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string source = folder + std::string(1, std::filesystem::path::preferred_separator) +
                               std::string(60, 'c') + ".adi";
    ASSERT_GE(source.size(), 300u);
    WriteBytes(source, kHeader + "<CALL:4>DL1A<EOR>\r\n");
    RunConversion({.SourcePath = source}, host_);
    EXPECT_EQ(host_.Events.back(), "Information: Number of records: 1\nOutput file: " +
                                       std::string(60, 'c') + "_new.adi");
}

#ifndef _WIN32
// A device is written where it stands: nothing is put in its place.
TEST_F(ConversionRunTest, WritesADeviceWhereItStands) {
    Convert(kHeader + "<CALL:4>DL1A<EOR>\r\n", {.OutputPath = "/dev/null"});
    EXPECT_EQ(host_.Events.back(), "Information: Number of records: 1\nOutput file: null");
    // Had the run put a finished file in the device's place, as it does with a link, this would be
    // a plain file now.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// /dev/full can be opened but refuses what is written to it, as a full disk does. So the run gets
// past making its output and fails at writing; the bar is hidden and no summary claims a finished
// file.
TEST_F(ConversionRunTest, EndsOnAFullDiskWithTheBarHiddenAndNoSummary) {
    const std::string source = kHeader + "<CALL:4>DL1A<EOR>\r\n";
    EXPECT_CONVERSION_ERROR(Convert(source, {.OutputPath = "/dev/full"}), "I/O error 28");
    EXPECT_EQ(host_.Events, (Events{"bar 0..4", "hide"}));
    EXPECT_EQ(ReadBytes(Source()), source);
}

TEST_F(ConversionRunTest, ReportsAnUnreadableSource) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, where file permissions do not refuse reading";
    }
    WriteBytes(Source(), kHeader);
    std::filesystem::permissions(Source(), std::filesystem::perms::none);
    EXPECT_CONVERSION_ERROR(RunConversion({.SourcePath = Source()}, host_), "File access denied");
    // Reading is refused before there is a line count, so unlike the failures at the output this
    // one comes without a bar, and there is nothing to hide.
    EXPECT_TRUE(host_.Events.empty());
    EXPECT_FALSE(std::filesystem::exists(Output()));
}
#endif

#ifdef _WIN32
TEST_F(ConversionRunTest, ReportsAReadOnlyOutput) {
    // Wine's ntdll exports wine_get_version, which that of Windows does not, so finding it tells
    // the two apart.
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr) {
        GTEST_SKIP() << "under Wine the read-only attribute is a file permission, which does not "
                        "refuse writing to root";
    }
    WriteBytes(Output(), "read only");
    SetFileAttributesW(std::filesystem::u8path(Output()).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_CONVERSION_ERROR(Convert(kHeader), "File access denied");
    // Taken off again so that the file can be deleted: Windows' DeleteFile refuses a read-only
    // one.
    SetFileAttributesW(std::filesystem::u8path(Output()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(Output()), "read only");
}
#else
// Makes a file immutable for as long as it lives: refused to root as well, unlike permissions.
class ImmutableFile {
  public:
    explicit ImmutableFile(const std::string& path) : descriptor_(open(path.c_str(), O_RDONLY)) {
        // Made is true when the file could be opened and the flag was set. The destructor clears
        // the flag on that condition, so it doesn't touch a file that this object did not change.
        made_ = descriptor_ >= 0 && SetFlag(true);
    }
    // Not to be copied: two objects with one descriptor would both clear the flag and close it.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    ~ImmutableFile() {
        if (made_) {
            SetFlag(false);
        }
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    bool Made() const { return made_; }

  private:
    bool SetFlag(bool on) {
        // The flags are read first and one bit is changed, because setting them replaces the whole
        // set and would drop the file's others.
        int flags = 0;
        if (ioctl(descriptor_, FS_IOC_GETFLAGS, &flags) != 0) {
            return false;
        }
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        return ioctl(descriptor_, FS_IOC_SETFLAGS, &flags) == 0;
    }

    int descriptor_;
    bool made_ = false;
};

TEST_F(ConversionRunTest, ReportsAReadOnlyOutput) {
    WriteBytes(Output(), "read only");
    // An immutable file can't be deleted either. As a local of the test, this object ends before
    // the fixture's folder_, so the flag is gone by then.
    const ImmutableFile readOnly(Output());
    // Setting the flag needs a privilege and a file system that knows it. Without them the output
    // would be an ordinary file, the run would succeed, and the test would fail for no fault of
    // the run.
    if (!readOnly.Made()) {
        GTEST_SKIP() << "this file system cannot make the output immutable";
    }
    EXPECT_CONVERSION_ERROR(Convert(kHeader), "File access denied");
    EXPECT_EQ(ReadBytes(Output()), "read only");
}
#endif

// A host whose pending messages hold one more click on Start.
class ClickedTwiceHost : public RecordingHost {
  public:
    explicit ClickedTwiceHost(TConversionSettings settings) : settings_(std::move(settings)) {}
    void ProcessPendingMessages() override {
        RecordingHost::ProcessPendingMessages();
        if (!clicked_) {
            // Set before the inner run, not after it: that run calls ProcessPendingMessages on
            // this same host, and with clicked_ still false each run would start another without
            // end.
            clicked_ = true;
            RunConversion(settings_, *this);
        }
    }

  private:
    TConversionSettings settings_;
    bool clicked_ = false;
};

TEST_F(ConversionRunTest, RunsAStartClickedDuringARunBeforeItsSummary) {
    WriteBytes(Source(), kHeader + "<CALL:4>DL1A<EOR>\r\n");
    const std::string other = folder_.File("other.adi");
    WriteBytes(other, kHeader + "<CALL:4>DL1A<EOR>\r\n<CALL:4>OK1B<EOR>\r\n");
    ClickedTwiceHost host({.SourcePath = other});
    RunConversion({.SourcePath = Source()}, host);
    // The outer run has hidden its bar and is handling its messages when the inner one starts. The
    // inner run goes through to its summary of 2 records, its own pending call starting nothing,
    // and then the outer one goes on to its summary of 1. The bars end at 4 and 5, the header's
    // three lines and one or two records.
    EXPECT_EQ(host.Events, (Events{"bar 0..4", "hide", "pending", "bar 0..5", "hide", "pending",
                                   "Information: Number of records: 2\nOutput file: other_new.adi",
                                   Summary(1)}));
}

}  // namespace
}  // namespace corvane
