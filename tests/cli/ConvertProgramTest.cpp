// corvane-convert run in-process: summaries, errors, exit codes, the example and the bar.
#include "ConvertProgram.h"

#include <gtest/gtest.h>

#include <sstream>

#include "TestFiles.h"

namespace corvane::cli {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

const std::string kLog =
    "export\r\n<EOH>\r\n<FREQ:5>7.030<QSO_DATE:8>20070105<EOR>\r\n"
    "<FREQ:6>14.085<QSO_DATE:8>20070210<EOR>\r\n";

struct Outcome {
    int exitCode;
    std::string output, errors;
};

Outcome RunProgram(const std::vector<std::string>& arguments, bool errorsIsTerminal = false) {
    std::ostringstream output, errors;
    const int exitCode = RunConvertProgram(arguments, {output, errors, errorsIsTerminal});
    return {exitCode, output.str(), errors.str()};
}

class ConvertProgramTest : public testing::Test {
  protected:
    std::string Log(const std::string& name, const std::string& bytes = kLog) {
        const std::string path = folder_.File(name);
        WriteBytes(path, bytes);
        return path;
    }
    TempFolder folder_;
};

TEST_F(ConvertProgramTest, PrintsTheSummaryOfEachSource) {
    const auto result = RunProgram(
        {"-c", "dx", "--from", "2007-01-01", "--to", "2007-01-31", Log("one.adi"), Log("two.ADI")});
    EXPECT_EQ(result.exitCode, kExitConverted);
    EXPECT_EQ(result.output,
              "Number of records: 1\nOutput file: one_new.adi\n"
              "Number of records: 1\nOutput file: two_new.adi\n");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ReadBytes(folder_.File("one_new.adi")),
              "export\r\n<EOH>\r\n<FREQ:5>7.030<QSO_DATE:8>20070105<BAND:3>40M "
              "<COMMENT:17>Freq=7 030KHz dx <EOR>\r\n");
}

TEST_F(ConvertProgramTest, ConvertsTheBundledExampleAsTheReadmeShows) {
    const std::string examples = CORVANE_EXAMPLES_DIR;
    const std::string converted = folder_.File("converted.adi");
    const auto result =
        RunProgram({"--comment", "CQ WW", "--output", converted, examples + "/mixw-example.adi"});
    EXPECT_EQ(result.output, "Number of records: 5\nOutput file: converted.adi\n");
    EXPECT_EQ(ReadBytes(converted), ReadBytes(examples + "/mixw-example_new.adi"));
}

TEST_F(ConvertProgramTest, ReportsFailuresAndGoesOnWithTheNextSource) {
    const std::string missing = folder_.File("missing.adi");
    const auto result =
        RunProgram({missing, Log("bad.adi", "<EOH>\r\n<NAME:x>a<EOR>\r\n"), Log("good.adi")});
    EXPECT_EQ(result.exitCode, kExitRunFailed);
    EXPECT_EQ(result.errors, "corvane-convert: \"" + missing +
                                 "\" file not found.\n"
                                 "corvane-convert: 'x' is not a valid integer value.\n");
    EXPECT_EQ(result.output, "Number of records: 2\nOutput file: good_new.adi\n");
}

TEST_F(ConvertProgramTest, WritesToTheChosenOutput) {
    const std::string chosen = folder_.File("dx4win.adi");
    const auto result = RunProgram({"-o", chosen, Log("log.adi")});
    EXPECT_EQ(result.exitCode, kExitConverted);
    EXPECT_EQ(result.output, "Number of records: 2\nOutput file: dx4win.adi\n");
    EXPECT_NE(ReadBytes(chosen).find("Freq=14 085KHz"), std::string::npos);
}

#ifndef _WIN32
TEST_F(ConvertProgramTest, ReportsAFullDisk) {
    const auto result = RunProgram({"-o", "/dev/full", Log("log.adi")});
    EXPECT_EQ(result.exitCode, kExitRunFailed);
    EXPECT_EQ(result.errors, "corvane-convert: I/O error 28.\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(ReadBytes(folder_.File("log.adi")), kLog);
}
#endif

TEST_F(ConvertProgramTest, AnswersABadCommandLineWithAHint) {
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
    EXPECT_EQ(help.exitCode, kExitConverted);
    EXPECT_TRUE(help.output.starts_with("Usage: corvane-convert [options] SOURCE...\n"));
}

TEST_F(ConvertProgramTest, DrawsAndClearsAProgressBarOnATerminalUnlessQuiet) {
    const auto shown = RunProgram({Log("log.adi")}, true);
    EXPECT_NE(shown.errors.find("] 0%"), std::string::npos);
    EXPECT_TRUE(shown.errors.ends_with("\r")) << shown.errors;
    EXPECT_EQ(shown.output, "Number of records: 2\nOutput file: log_new.adi\n");
    EXPECT_EQ(RunProgram({"-q", Log("log.adi")}, true).errors, "");
    EXPECT_EQ(RunProgram({Log("log.adi")}, false).errors, "");
}

}  // namespace
}  // namespace corvane::cli
