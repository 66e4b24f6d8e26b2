// corvane-convert run in-process: summaries, errors, exit codes, the example and the bar.
#include "ConvertProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace corvane::cli {
namespace {

using test::CurrentFolder;
using test::InFolder;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Runs the converter inside the test process with string streams for its output, then compares the
// exit code, both texts and the files on disk with exact expectations. The fixture tests write
// their logs into a temporary folder, pass the paths to RunProgram and read the converted files
// back from beside the sources. The batch test is driven by a table instead: each row gets its own
// folder, which is made the current one for the run so that relative paths resolve there. The
// exact byte comparisons mean that a change to a message or to the written layout has to be made
// here too.
const std::string kLog =
    "export\r\n<EOH>\r\n<FREQ:5>7.030<QSO_DATE:8>20070105<EOR>\r\n"
    "<FREQ:6>14.085<QSO_DATE:8>20070210<EOR>\r\n";

struct Outcome {
    int exitCode;
    std::string output, errors;
};

// One record against the two in kLog, so the record count in a summary tells which of the two
// sources was converted.
const std::string kOtherLog = "<EOH>\r\n<CALL:3>AB1<FREQ:5>3.550<EOR>\r\n";

// By default standard error is not a terminal, so no progress bar is drawn and the captured errors
// hold messages alone. Tests of the bar pass true and, where the width matters, a column count.
Outcome RunProgram(const std::vector<std::string>& arguments, bool errorsIsTerminal = false,
                   int terminalColumns = 80) {
    std::ostringstream output, errors;
    const int exitCode =
        RunConvertProgram(arguments, {output, errors, errorsIsTerminal, terminalColumns});
    return {exitCode, output.str(), errors.str()};
}

// GoogleTest builds a new fixture object for each test, so each test has its own folder_ and names
// such as log.adi can be reused between tests.
class ConvertProgramTest : public testing::Test {
  protected:
    // Returns the full path, ready to be a command-line argument; without -o the output then lands
    // in the same folder under the name with _new. Calling it again with one name replaces the
    // bytes, which the loops over cases rely on.
    std::string Log(const std::string& name, const std::string& bytes = kLog) {
        const std::string path = folder_.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    TempFolder folder_;
};

TEST_F(ConvertProgramTest, PrintsTheSummaryOfEachSource) {
    // The range covers January 2007, so of the two records in kLog the one of 20070105 stays and
    // the one of 20070210 is dropped: the count is 1. The extension in capitals checks that the
    // output still ends in a small .adi.
    const auto result = RunProgram(
        {"-c", "dx", "--from", "2007-01-01", "--to", "2007-01-31", Log("one.adi"), Log("two.ADI")});
    EXPECT_EQ(result.exitCode, kExitConverted);
    EXPECT_EQ(result.output,
              "Number of records: 1\nOutput file: one_new.adi\n"
              "Number of records: 1\nOutput file: two_new.adi\n");
    EXPECT_EQ(result.errors, "");
    // The header and the original fields stay byte for byte and the new fields go before the
    // <EOR>. 7.030 gives the band 40M, and the comment repeats the frequency with a space for the
    // point. Its length of 17 counts "Freq=7 030KHz " as 14, "dx" as 2 and the closing space as 1.
    EXPECT_EQ(ReadBytes(folder_.File("one_new.adi")),
              "export\r\n<EOH>\r\n<FREQ:5>7.030<QSO_DATE:8>20070105<BAND:3>40M "
              "<COMMENT:17>Freq=7 030KHz dx <EOR>\r\n");
}

TEST_F(ConvertProgramTest, ConvertsTheBundledExampleAsTheReadmeShows) {
    const std::string examples = CORVANE_EXAMPLES_DIR;
    const std::string converted = folder_.File("converted.adi");
    // The output is sent to the temporary folder, so the run does not write over the expected file
    // that lies beside the example.
    const auto result =
        RunProgram({"--comment", "CQ WW", "--output", converted, examples + "/mixw-example.adi"});
    // The summary gives the bare file name although --output was a full path.
    EXPECT_EQ(result.output, "Number of records: 5\nOutput file: converted.adi\n");
    EXPECT_EQ(ReadBytes(converted), ReadBytes(examples + "/mixw-example_new.adi"));
}

TEST_F(ConvertProgramTest, ReportsFailuresAndGoesOnWithTheNextSource) {
    const std::string missing = folder_.File("missing.adi");
    const std::string bad = Log("bad.adi", "<EOH>\r\n<NAME:x>a<EOR>\r\n");
    // The good source comes last on purpose: its summary appears only if the run carried on after
    // both failures. The exit code still reports a failure, although the last source succeeded.
    const auto result = RunProgram({missing, bad, Log("good.adi")});
    EXPECT_EQ(result.exitCode, kExitRunFailed);
    EXPECT_EQ(result.errors, "corvane-convert: \"" + missing +
                                 "\" file not found.\n"
                                 "corvane-convert: \"" +
                                 bad + "\": 'x' is not a valid integer value.\n");
    EXPECT_EQ(result.output, "Number of records: 2\nOutput file: good_new.adi\n");
}

// A message is one line, however the log's own text reads: its control characters are written
// out, so that none ends the line or sends a command to the terminal.
TEST_F(ConvertProgramTest, WritesEveryMessageOnOneLine) {
    struct Case {
        std::string log, errors;
    };
    // The second log holds a NUL, so its length of 28 is given explicitly; built from the bare
    // literal, the string would end at the NUL. The third log is mended, not refused: NA\x01ME
    // claims 4 characters, but only the 3 of RTT come before the <EOR>.
    const Case cases[] = {
        {"<EOH>\r\n<QTH:1\v6>ab <EOR>\r\n", "'1\\x0b6' is not a valid integer value."},
        {std::string("<EOH>\r\n<QTH:\x1b[2J\0>ab <EOR>\r\n", 28),
         "'\\x1b[2J\\x00' is not a valid integer value."},
        {"<EOH>\r\n<NA\x01ME:4>RTT<EOR>\r\n",
         "line 2: the length of NA\\x01ME ran past the <EOR>: 4 cut to 3"},
    };
    for (const Case& c : cases) {
        const std::string log = Log("log.adi", c.log);
        const auto result = RunProgram({"-q", log});
        const std::string expected = "corvane-convert: \"" + log + "\"" +
                                     (c.errors.starts_with("line") ? " " : ": ") + c.errors + "\n";
        EXPECT_EQ(result.errors, expected);
    }
}

TEST_F(ConvertProgramTest, ListsTheFirstTwentyMendsOfEachSourceEvenWhenQuiet) {
    std::string damaged = "<EOH>\r\n";
    for (int qso = 0; qso < 23; ++qso) {
        damaged += "<CALL:4>DL1A <MODE:4>RTT<EOR>\r\n";
    }
    const std::string once = "<EOH>\r\n<CALL:4>DL1A\r\n<EO\r\nR>\r\n";
    const auto result = RunProgram({"-q", Log("damaged.adi", damaged), Log("once.adi", once)});
    // Mends are reported on standard error, yet they do not make the run a failure.
    EXPECT_EQ(result.exitCode, kExitConverted);
    std::string expected;
    for (int line = 2; line < 22; ++line) {
        expected += "corvane-convert: \"" + folder_.File("damaged.adi") + "\" line " +
                    std::to_string(line) + ": the length of MODE ran past the <EOR>: 4 cut to 3\n";
    }
    expected += "corvane-convert: \"" + folder_.File("damaged.adi") +
                "\": 3 more mends not listed\n"
                "corvane-convert: \"" +
                folder_.File("once.adi") + "\" line 2: an <EOR> split over two lines was joined\n";
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.output,
              "Number of records: 23\nOutput file: damaged_new.adi\n"
              "Number of records: 1\nOutput file: once_new.adi\n");
}

// A source that cannot be opened however it is asked: a socket on POSIX, a file that another
// program holds locked on Windows.
class UnopenableSource {
  public:
    // Leaves something at the path that exists but refuses to be opened. The constructor does not
    // report a failed setup itself, so a test has to ask Made() before it relies on the object.
    explicit UnopenableSource(const std::string& path) {
#ifdef _WIN32
        WriteBytes(path, kLog);
        // A share mode of 0 denies every other open of the file for as long as this handle is
        // open, so the object must outlive the runs that are meant to fail.
        held_ = CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most the size less one is copied, so the last byte keeps the zero from address{} and
        // the path stays terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // bind() is what creates the socket file. The file stays in the folder when the descriptor
        // is closed, so nothing has to be held open afterwards.
        made_ = socket >= 0 &&
                bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(socket);
#endif
    }
    // A copy would close the same Windows handle a second time.
    UnopenableSource(const UnopenableSource&) = delete;
    UnopenableSource& operator=(const UnopenableSource&) = delete;
#ifdef _WIN32
    ~UnopenableSource() {
        CloseHandle(held_);
    }
    bool Made() const {
        return held_ != INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE held_;
#else
    bool Made() const {
        return made_;
    }

  private:
    bool made_ = false;
#endif
};

// Each failure is one line that names the source, the file that failed unless it is the
// source, what was done to it and why.
TEST_F(ConvertProgramTest, NamesTheSourceTheFailedFileAndTheCause) {
    const std::string bad = "<EOH>\r\n<NAME:4x>Anna<EOR>\r\n";
    Log("log.adi");
    Log("bad.adi", bad);
    Log("taken.adi");
    // A folder already stands where the output of taken.adi would go, so creating that file has to
    // fail.
    std::filesystem::create_directory(folder_.Path() / "taken_new.adi");
    std::filesystem::create_directory(folder_.Path() / "sub");
    const UnopenableSource unopenable(folder_.File("unopenable.adi"));
    // Stops here if the setup failed; otherwise the case would show up as a puzzling mismatch of
    // messages.
    ASSERT_TRUE(unopenable.Made());
    // With the sources in the current folder the arguments can be bare names, and the expected
    // messages need no temporary path.
    const CurrentFolder current(folder_.Path());
#ifdef _WIN32
    // The system's own code for opening a folder as a file: access denied on Windows, EISDIR on
    // POSIX.
    const std::string folderCode = "5";
#else
    const std::string folderCode = "21";
#endif
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const Case cases[] = {
        {{"taken.adi"},
         "\"taken.adi\": cannot create \"taken_new.adi\": it is a folder (I/O error " + folderCode +
             ")."},
        {{"-o", "sub", "log.adi"},
         "\"log.adi\": cannot create \"sub\": it is a folder (I/O error " + folderCode + ")."},
        {{"-o", "nodir/x.adi", "log.adi"},
         "\"log.adi\": cannot create \"nodir/x.adi\": its folder does not exist."},
        {{"bad.adi"}, "\"bad.adi\": '4x' is not a valid integer value."},
#ifdef _WIN32
        {{"unopenable.adi"},
         "\"unopenable.adi\": cannot open it: another program has it open (I/O error 32)."},
#else
        {{"unopenable.adi"}, "\"unopenable.adi\": cannot open it: I/O error 6."},
        {{"-o", "/dev/full", "log.adi"},
         "\"log.adi\": cannot write \"/dev/full\": the disk is full (I/O error 28)."},
        // Reading a process's memory at address 0 fails with EIO.
        {{"-o", "memory.adi", "/proc/self/mem"},
         "\"/proc/self/mem\": cannot read it: I/O error 5."},
#endif
    };
    // Each case is a run of its own with a single source, so a failure must leave standard output
    // empty: no summary is printed for a source that was not converted.
    for (const Case& c : cases) {
        const auto result = RunProgram(c.arguments);
        EXPECT_EQ(result.exitCode, kExitRunFailed) << c.errors;
        EXPECT_EQ(result.errors, "corvane-convert: " + c.errors + "\n");
        EXPECT_EQ(result.output, "") << c.errors;
    }
    // A failed conversion must leave its source as it was; log.adi goes through several failing
    // runs before this check.
    EXPECT_EQ(ReadBytes(folder_.File("log.adi")), kLog);
    EXPECT_EQ(ReadBytes(folder_.File("bad.adi")), bad);
}

TEST_F(ConvertProgramTest, WritesToTheChosenOutput) {
    const std::string chosen = folder_.File("dx4win.adi");
    const auto result = RunProgram({"-o", chosen, Log("log.adi")});
    EXPECT_EQ(result.exitCode, kExitConverted);
    EXPECT_EQ(result.output, "Number of records: 2\nOutput file: dx4win.adi\n");
    // The text comes from the 14.085 of the second record, so finding it shows that the conversion
    // reached the end of the log.
    EXPECT_NE(ReadBytes(chosen).find("Freq=14 085KHz"), std::string::npos);
}

TEST_F(ConvertProgramTest, AnswersABadCommandLineWithAHint) {
    // a.adi does not exist, yet the only complaint is about the date: the options are checked
    // before a source is looked for.
    const auto result = RunProgram({"--from", "yesterday", "a.adi"});
    EXPECT_EQ(result.exitCode, kExitUsage);
    EXPECT_EQ(result.errors,
              "corvane-convert: option --from: 'yesterday' is not a date (YYYY-MM-DD or YYYYMMDD)\n"
              "Try 'corvane-convert --help' for more information.\n");
    EXPECT_EQ(result.output, "");
}

TEST_F(ConvertProgramTest, PrintsVersionAndHelp) {
    EXPECT_EQ(RunProgram({"--version"}).output, "corvane-convert 2.0.0\n");
    const auto help = RunProgram({"-h"});
    // Asking for help counts as success, and the text goes to standard output, not to standard
    // error.
    EXPECT_EQ(help.exitCode, kExitConverted);
    EXPECT_TRUE(help.output.starts_with("Usage: corvane-convert [options] SOURCE...\n"));
}

TEST_F(ConvertProgramTest, DrawsAndClearsAProgressBarOnATerminalUnlessQuiet) {
    const auto shown = RunProgram({Log("log.adi")}, true);
    EXPECT_NE(shown.errors.find("] 0%"), std::string::npos);
    // The last character returns the cursor to the first column, so whatever is printed next
    // starts at the edge of the line.
    EXPECT_TRUE(shown.errors.ends_with("\r")) << shown.errors;
    EXPECT_EQ(shown.output, "Number of records: 2\nOutput file: log_new.adi\n");
    // These runs find the log_new.adi of the first one in place and replace it without a message.
    // Only sources and outputs of the same run are protected.
    EXPECT_EQ(RunProgram({"-q", Log("log.adi")}, true).errors, "");
    EXPECT_EQ(RunProgram({Log("log.adi")}, false).errors, "");
}

TEST_F(ConvertProgramTest, RefusesADateRangeThatEndsBeforeItStarts) {
    // Mixes both date forms and both ways of giving an option its value. The message shows the two
    // dates in one form, YYYY-MM-DD, however they were typed.
    const auto result = RunProgram({"--from", "20070201", "--to=2007-01-31", Log("log.adi")});
    EXPECT_EQ(result.exitCode, kExitUsage);
    EXPECT_EQ(result.errors,
              "corvane-convert: --from 2007-02-01 is later than --to 2007-01-31\n"
              "Try 'corvane-convert --help' for more information.\n");
    // The range is refused before any conversion starts, so no output file may exist.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "log_new.adi"));
}

TEST_F(ConvertProgramTest, FailsWhenTheSummaryCannotBeWritten) {
    // A stream without a buffer is in a failed state from the start, so every write to it fails.
    std::ostream unwritable(nullptr);
    std::ostringstream errors;
    EXPECT_EQ(RunConvertProgram({Log("log.adi")}, {unwritable, errors}), kExitRunFailed);
    EXPECT_EQ(errors.str(), "corvane-convert: cannot write to standard output\n");
    // Losing the summary does not undo the conversion: the output file is complete although the
    // exit code reports a failure.
    EXPECT_NE(ReadBytes(folder_.File("log_new.adi")).find("Freq=14 085KHz"), std::string::npos);

    std::ostream unwritableHelp(nullptr);
    EXPECT_EQ(RunConvertProgram({"--help"}, {unwritableHelp, errors}), kExitRunFailed);
}

TEST_F(ConvertProgramTest, FitsTheProgressBarToTheTerminal) {
    struct Case {
        int columns;
        std::size_t barWidth;  // 0: no bar at all
    };
    // The bar takes the columns less 8, up to 40: 48 and more give 40, 47 gives 39 and 18 gives
    // 10. At 17 columns only 9 would be left, and below 10 no bar is drawn.
    const Case cases[] = {{200, 40}, {80, 40}, {48, 40}, {47, 39},
                          {30, 22},  {18, 10}, {17, 0},  {1, 0}};
    for (const auto& c : cases) {
        const std::string errors = RunProgram({Log("log.adi")}, true, c.columns).errors;
        if (c.barWidth == 0) {
            EXPECT_EQ(errors, "") << c.columns;
            continue;
        }
        std::istringstream drawings(errors);
        std::size_t widest = 0;
        // Each redraw returns to the start of the line with a CR, so splitting at CR gives the
        // single drawings; the longest is the one that could reach the edge.
        for (std::string drawn; std::getline(drawings, drawn, '\r');) {
            widest = std::max(widest, drawn.size());
        }
        // The last column stays empty, or the terminal would wrap each redraw onto a new line.
        EXPECT_EQ(widest, c.barWidth + 7) << c.columns;
        EXPECT_LT(widest, static_cast<std::size_t>(c.columns)) << c.columns;
        // At 0% the whole bar is dots, so the first drawing shows the exact bar width.
        EXPECT_NE(errors.find("[" + std::string(c.barWidth, '.') + "] 0%"), std::string::npos)
            << c.columns << errors;
    }
}

// Batch runs whose outputs collide with their own sources or with each other. Paths are
// relative to the case's folder; "%" stands for that folder's absolute path and a separator.
struct BatchCase {
    std::string title;
    std::map<std::string, std::string> files;  // name -> bytes before the run
    std::vector<std::string> arguments;
    // Also decides the exit code: a row with no expected errors must end in success, any other in
    // failure.
    std::string errors;
    std::string output;
    // Holds source names, not bytes: the expected bytes come from converting that source by
    // itself.
    std::map<std::string, std::string> converted;       // output name -> the source it converts
    // The default lets rows without links leave the field out.
    std::map<std::string, std::string> hardLinks = {};  // name -> the file of Files it names
};

// The output name is cut at the first dot of the source, so qso.adi and qso.2007.adi both lead to
// qso_new.adi. When two sources share an output, the earlier one on the command line gets it. A
// source is protected wherever it stands: a.adi is refused because of the later a_new.adi, which
// is itself still converted to a_new_new.adi.
std::vector<BatchCase> BatchCases() {
    return {
        {"a source named like the output of another",
         {{"a.adi", kLog}, {"a_new.adi", kOtherLog}},
         {"a.adi", "a_new.adi"},
         "corvane-convert: \"a.adi\" not converted: its output \"a_new.adi\" would replace the "
         "source \"a_new.adi\".\n",
         "Number of records: 1\nOutput file: a_new_new.adi\n",
         {{"a_new_new.adi", "a_new.adi"}}},
        {"two sources with one output",
         {{"qso.adi", kLog}, {"qso.2007.adi", kOtherLog}},
         {"qso.adi", "qso.2007.adi"},
         "corvane-convert: \"qso.2007.adi\" not converted: its output \"qso_new.adi\" would "
         "replace the output of \"qso.adi\".\n",
         "Number of records: 2\nOutput file: qso_new.adi\n",
         {{"qso_new.adi", "qso.adi"}}},
        {"the same source twice",
         {{"a.adi", kLog}},
         {"a.adi", "a.adi"},
         "corvane-convert: \"a.adi\" not converted: its output \"a_new.adi\" would replace the "
         "output of \"a.adi\".\n",
         "Number of records: 2\nOutput file: a_new.adi\n",
         {{"a_new.adi", "a.adi"}}},
        {"an output chosen to be the source",
         {{"a.adi", kLog}},
         {"-o", "./a.adi", "a.adi"},
         "corvane-convert: \"a.adi\" not converted: its output \"./a.adi\" would replace the "
         "source \"a.adi\".\n",
         "",
         {}},
        {"absolute and relative paths of one file",
         {{"a.adi", kLog}, {"a_new.adi", kOtherLog}},
         {"%a.adi", "a_new.adi"},
         "corvane-convert: \"%a.adi\" not converted: its output \"%a_new.adi\" would "
         "replace the source \"a_new.adi\".\n",
         "Number of records: 1\nOutput file: a_new_new.adi\n",
         {{"a_new_new.adi", "a_new.adi"}}},
        {"an output that is another source under a second name",
         {{"a.adi", kLog}, {"b.adi", kOtherLog}},
         {"a.adi", "b.adi"},
         "corvane-convert: \"a.adi\" not converted: its output \"a_new.adi\" would replace the "
         "source \"b.adi\".\n",
         "Number of records: 1\nOutput file: b_new.adi\n",
         {{"b_new.adi", "b.adi"}},
         {{"a_new.adi", "b.adi"}}},
        {"an output that is its own source under a second name",
         {{"a.adi", kLog}},
         {"a.adi"},
         "corvane-convert: \"a.adi\" not converted: its output \"a_new.adi\" would replace the "
         "source \"a.adi\".\n",
         "",
         {},
         {{"a_new.adi", "a.adi"}}},
#ifdef _WIN32
        {"an output named once plainly and once in its \\\\?\\ form",
         {{"a.adi", kLog}, {"a.2007.adi", kOtherLog}},
         {"a.adi", "\\\\?\\%a.2007.adi"},
         "corvane-convert: \"\\\\?\\%a.2007.adi\" not converted: its output "
         "\"\\\\?\\%a_new.adi\" would replace the output of \"a.adi\".\n",
         "Number of records: 2\nOutput file: a_new.adi\n",
         {{"a_new.adi", "a.adi"}}},
        {"names that differ in case and separator only",
         {{"a.adi", kLog}, {"A_NEW.ADI", kOtherLog}},
         {".\\a.adi", "./A_NEW.ADI"},
         "corvane-convert: \".\\a.adi\" not converted: its output \".\\a_new.adi\" would "
         "replace the source \"./A_NEW.ADI\".\n",
         "Number of records: 1\nOutput file: A_NEW_new.adi\n",
         {{"A_NEW_new.adi", "A_NEW.ADI"}}},
#else
        {"names that differ in case are other files",
         {{"a.adi", kLog}, {"A_NEW.ADI", kOtherLog}},
         {"a.adi", "A_NEW.ADI"},
         "",
         "Number of records: 2\nOutput file: a_new.adi\n"
         "Number of records: 1\nOutput file: A_NEW_new.adi\n",
         {{"a_new.adi", "a.adi"}, {"A_NEW_new.adi", "A_NEW.ADI"}}},
#endif
    };
}

// The bytes a run over Source alone writes.
std::string ConversionAlone(const std::string& sourceBytes) {
    // A folder of its own keeps this run clear of the files of the batch being checked. The source
    // has another name here, so the comparison also needs the output to depend on the bytes alone.
    const TempFolder folder;
    WriteBytes(folder.File("alone.adi"), sourceBytes);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(RunProgram({"-q", folder.File("alone.adi")}).exitCode, kExitConverted);
    return ReadBytes(folder.File("alone_new.adi"));
}

TEST(ConvertProgramBatch, NeverReplacesASourceOrAnEarlierOutputOfTheRun) {
    for (const BatchCase& c : BatchCases()) {
        // Adds the row's title to each failure below, which would otherwise not tell which row it
        // came from.
        SCOPED_TRACE(c.title);
        const TempFolder folder;
        for (const auto& [name, bytes] : c.files) {
            WriteBytes(folder.File(name), bytes);
        }
        // Links come after the files because a hard link needs an existing file to point to.
        for (const auto& [link, file] : c.hardLinks) {
            std::filesystem::create_hard_link(folder.Path() / file, folder.Path() / link);
        }
        std::vector<std::string> arguments;
        for (const std::string& argument : c.arguments) {
            arguments.push_back(InFolder(argument, folder));
        }
        Outcome result;
        {
            // The block ends right after the run, so the changed current folder applies to the
            // program alone and not to the checks or to ConversionAlone.
            const CurrentFolder current(folder.Path());
            result = RunProgram(arguments);
        }
        // One refused source is enough for a failing exit code, even when the others were
        // converted.
        EXPECT_EQ(result.exitCode, c.errors.empty() ? kExitConverted : kExitRunFailed);
        EXPECT_EQ(result.errors, InFolder(c.errors, folder));
        EXPECT_EQ(result.output, c.output);
        // Sources must keep their bytes whether they were converted or refused. This is what
        // catches an output written over one of them.
        for (const auto& [name, bytes] : c.files) {
            EXPECT_EQ(ReadBytes(folder.File(name)), bytes) << name;
        }
        // The link must still read as its file. An output written under the link's name would show
        // here, even if it had replaced the name and left the file itself intact.
        for (const auto& [link, file] : c.hardLinks) {
            EXPECT_EQ(ReadBytes(folder.File(link)), c.files.at(file)) << link;
        }
        // Comparing with a run over the one source shows that neighbours in the batch, refused or
        // not, leave no trace in an output.
        for (const auto& [output, source] : c.converted) {
            EXPECT_EQ(ReadBytes(folder.File(output)), ConversionAlone(c.files.at(source)))
                << output;
        }
    }
}

}  // namespace
}  // namespace corvane::cli
