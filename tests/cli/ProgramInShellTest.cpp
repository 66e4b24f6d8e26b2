// The real corvane-convert started from the platform's shell (sh, or cmd.exe on Windows) with
// the command lines a user types there: wildcards, batch runs and a standard output that fails;
// and started directly with a pipe for its output whose reader has gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "StartedProgram.h"
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/WindowsText.h"
#else
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace corvane::test {
namespace {

const std::string kLog = "<EOH>\r\n<CALL:3>AA1<FREQ:6>14.085<EOR>\r\n<CALL:3>BB2<EOR>\r\n";
const std::string kOtherLog = "<EOH>\r\n<CALL:3>CC3<FREQ:5>3.550<EOR>\r\n";
const std::string kOmega = "\xCE\xA9mega";  // outside every ANSI code page of Western Windows

struct ShellOutcome {
    int exitCode;
    std::string output, errors;  // without CRs: Windows writes text with CR LF
};

// Windows writes text with CR LF; the expected texts hold LF alone.
std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

#ifdef _WIN32
// cmd /c COMMAND in Folder, with corvane-convert found on the PATH as after an installation.
ShellOutcome RunInShell(const std::string& command, const TempFolder& folder) {
    static const bool pathSet = [] {
        std::wstring path(32767, L'\0');
        path.resize(GetEnvironmentVariableW(L"PATH", path.data(), 32767));
        return SetEnvironmentVariableW(L"PATH", (ProgramFolder() + L";" + path).c_str()) != 0;
    }();
    EXPECT_TRUE(pathSet);
    const TempFolder streams;
    // In parentheses, so that the command's own redirections win over the capture.
    std::wstring commandLine = L"cmd.exe /c " + WideFromUtf8(InFolder(command, folder)) + L" >\"" +
                               WideFromUtf8(streams.File("out.txt")) + L"\" 2>\"" +
                               WideFromUtf8(streams.File("err.txt")) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::wstring currentFolder = WideFromUtf8(folder.File(""));
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, currentFolder.c_str(), &startup, &process)) {
        ADD_FAILURE() << "cmd.exe did not start: " << GetLastError();
        return {-1, "", ""};
    }
    return {ExitCodeOf(process), WithoutCarriageReturns(ReadBytes(streams.File("out.txt"))),
            WithoutCarriageReturns(ReadBytes(streams.File("err.txt")))};
}

#else
// sh -c COMMAND in Folder, with corvane-convert found on the PATH as after an installation.
ShellOutcome RunInShell(const std::string& command, const TempFolder& folder) {
    const TempFolder streams;
    // The command's own redirections come innermost, so they win over the capture.
    const std::string line = "(cd '" + folder.File("") +
                             "' && export PATH='" CORVANE_PROGRAM_FOLDER "':\"$PATH\" && " +
                             InFolder(command, folder) + ") >'" + streams.File("out.txt") +
                             "' 2>'" + streams.File("err.txt") + "'";
    const int status = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << line;
    return {WEXITSTATUS(status), ReadBytes(streams.File("out.txt")),
            ReadBytes(streams.File("err.txt"))};
}

#endif

// Corvane-convert with Arguments, its standard output a pipe whose reader has already closed it.
ShellOutcome RunIntoClosedPipe(const std::vector<std::string>& arguments) {
    const TempFolder streams;
    StartedProgram program(arguments, "", streams.File("err.txt"));
    program.CloseInput();
    return {program.Wait(), "", WithoutCarriageReturns(ReadBytes(streams.File("err.txt")))};
}

struct ShellStep {
    std::string command;  // "%": the folder's absolute path
    int exitCode;
    std::string output, errors;
};

// Runs each step in one folder that starts with Files; every file that exists before a step
// must be byte-identical after it.
void RunSteps(const std::map<std::string, std::string>& files, const std::vector<ShellStep>& steps,
              const TempFolder& folder) {
    for (const auto& [name, bytes] : files) {
        WriteBytes(folder.File(name), bytes);
    }
    for (const ShellStep& step : steps) {
        SCOPED_TRACE(step.command);
        std::map<std::string, std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::u8string name = entry.path().filename().u8string();
            before[std::string(name.begin(), name.end())] =
                ReadBytes(folder.File(std::string(name.begin(), name.end())));
        }
        const ShellOutcome outcome = RunInShell(step.command, folder);
        EXPECT_EQ(outcome.exitCode, step.exitCode);
        EXPECT_EQ(outcome.output, step.output);
        EXPECT_EQ(outcome.errors, InFolder(step.errors, folder));
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(ReadBytes(folder.File(name)), bytes) << name;
        }
    }
}

TEST(ProgramInShell, ExpandsWildcardsAndNeverReplacesWhatTheRunReads) {
    const TempFolder folder;
    RunSteps({{"a.adi", kLog}, {kOmega + ".adi", kOtherLog}, {"notes.txt", "not a log"}},
             {
                 {"corvane-convert -q *.adi", 0,
                  "Number of records: 2\nOutput file: a_new.adi\n"
                  "Number of records: 1\nOutput file: " +
                      kOmega + "_new.adi\n",
                  ""},
                 // The first run's outputs match now, and are sources of this run.
                 {"corvane-convert -q *.adi", 1,
                  "Number of records: 2\nOutput file: a_new_new.adi\n"
                  "Number of records: 1\nOutput file: " +
                      kOmega + "_new_new.adi\n",
                  "corvane-convert: \"a.adi\" not converted: its output \"a_new.adi\" would "
                  "replace the source \"a_new.adi\".\n"
                  "corvane-convert: \"" +
                      kOmega + ".adi\" not converted: its output \"" + kOmega +
                      "_new.adi\" would replace the source \"" + kOmega + "_new.adi\".\n"},
                 // A pattern that matches nothing is reported like a missing file.
                 {"corvane-convert -q *.xyz no?such.adi", 1, "",
                  "corvane-convert: \"*.xyz\" file not found.\n"
                  "corvane-convert: \"no?such.adi\" file not found.\n"},
             },
             folder);
}

TEST(ProgramInShell, ExpandsAPatternWithItsFolder) {
    const TempFolder folder;
    // qso.2007.adi sorts first, and its output qso_new.adi is then the one written.
    RunSteps(
        {{"qso.adi", kLog}, {"qso.2007.adi", kOtherLog}},
        {
            {"corvane-convert -q %qso*.adi", 1, "Number of records: 1\nOutput file: qso_new.adi\n",
             "corvane-convert: \"%qso.adi\" not converted: its output \"%qso_new.adi\" would "
             "replace the output of \"%qso.2007.adi\".\n"},
        },
        folder);
    EXPECT_NE(ReadBytes(folder.File("qso_new.adi")).find("CC3"), std::string::npos);
}

#ifdef _WIN32
constexpr const char* kPrint = "type";
#else
constexpr const char* kPrint = "cat";
#endif

// "-" reads standard input and "-o -" writes standard output, and a log converts from a pipe
// exactly as from its file: with a header, without one, with a header longer than a block, and
// with a line break in a value that no text mode may change.
TEST(ProgramInShell, ConvertsFromStandardInputToStandardOutputAsFromFiles) {
    const std::map<std::string, std::string> logs = {
        {"a.adi", kLog},
        {"nohdr.adi", "<CALL:3>AA1<NOTES:3>x\ny<FREQ:6>14.085<EOR>\n<CALL:3>BB2<EOR>\n"},
        {"long.adi", std::string(100'000, 'h') + "\r\n" + kLog},
    };
    for (const auto& [name, log] : logs) {
        SCOPED_TRACE(name);
        const TempFolder folder;
        RunSteps({{name, log}},
                 {
                     {"corvane-convert -q -c \"CQ WW\" -o file.adi " + name, 0,
                      "Number of records: 2\nOutput file: file.adi\n", ""},
                     {std::string(kPrint) + " " + name +
                          " | corvane-convert -q -c \"CQ WW\" -o pipe.adi -",
                      0, "Number of records: 2\nOutput file: pipe.adi\n", ""},
                 },
                 folder);
        EXPECT_EQ(ReadBytes(folder.File("pipe.adi")), ReadBytes(folder.File("file.adi")));
        // The log to standard output, byte for byte; the summary then goes to standard error.
        StartedProgram program({"-q", "-c", "CQ WW", "-o", "-", "-"}, folder.File("out.adi"),
                               folder.File("err.txt"));
        program.WriteInput(log);
        program.CloseInput();
        EXPECT_EQ(program.Wait(), 0);
        EXPECT_EQ(ReadBytes(folder.File("out.adi")), ReadBytes(folder.File("file.adi")));
        EXPECT_EQ(WithoutCarriageReturns(ReadBytes(folder.File("err.txt"))),
                  "Number of records: 2\nOutput file: -\n");
    }
    const TempFolder folder;
    RunSteps({{"a.adi", kLog}},
             {{std::string(kPrint) + " a.adi | corvane-convert -q -", 2, "",
               "corvane-convert: the source - (standard input) needs --output\n"
               "Try 'corvane-convert --help' for more information.\n"}},
             folder);
}

#ifndef _WIN32
TEST(ProgramInShell, FailsWhenStandardOutputFails) {
    for (const std::string redirection : {"> /dev/full", ">&-"}) {
        const TempFolder folder;
        RunSteps({{"a.adi", kLog}},
                 {{"corvane-convert a.adi " + redirection, 1, "",
                   "corvane-convert: cannot write to standard output\n"}},
                 folder);
        EXPECT_NE(ReadBytes(folder.File("a_new.adi")).find("AA1"), std::string::npos);
    }
}
#endif

// A reader that goes away (a pager quit, "| head -2") ends no conversion: every source is
// converted, one line says that the output was lost, and the exit status says so too.
TEST(ProgramOutput, ConvertsEverySourceWhenTheReaderHasGone) {
    const TempFolder folder;
    WriteBytes(folder.File("a.adi"), kLog);
    WriteBytes(folder.File("b.adi"), kOtherLog);
    const ShellOutcome outcome =
        RunIntoClosedPipe({"-q", folder.File("a.adi"), folder.File("b.adi")});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.errors, "corvane-convert: cannot write to standard output\n");
    EXPECT_NE(ReadBytes(folder.File("a_new.adi")).find("AA1"), std::string::npos);
    EXPECT_NE(ReadBytes(folder.File("b_new.adi")).find("CC3"), std::string::npos);
}

}  // namespace
}  // namespace corvane::test
