// A run ended from outside while it writes: the output's earlier file stays as it was, and
// nothing of the unfinished one is left. The run reads standard input, which the test holds
// open, so it is surely in the middle of its output when it is ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "StartedProgram.h"
#include "TestFiles.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace corvane::test {
namespace {

// Waits up to twenty seconds for Path to exist.
bool Appears(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(std::filesystem::u8path(path))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct Ending {
    const char* what;
    int signal;    // POSIX: the signal sent; Windows: none, the process is ended at once
    int exitCode;  // 128 and the signal on POSIX
};

#ifdef _WIN32
const Ending kEndings[] = {{"ended by the system", 0, 1}};
#else
const Ending kEndings[] = {
    {"Ctrl-C", SIGINT, 128 + SIGINT},
    {"kill", SIGTERM, 128 + SIGTERM},
    {"a closed terminal", SIGHUP, 128 + SIGHUP},
};
#endif

TEST(ProgramInterrupted, LeavesTheEarlierOutputAndNoUnfinishedFile) {
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(ending.what);
        const TempFolder folder;
        const TempFolder streams;
        WriteBytes(folder.File("out.adi"), "an earlier output");
        StartedProgram program({"-q", "-o", folder.File("out.adi"), "-"}, streams.File("out.txt"),
                               streams.File("err.txt"));
        ASSERT_TRUE(program.Started());
        program.WriteInput("export\r\n<EOH>\r\n<CALL:4>DL1A <FREQ:8>14.08500 <EOR>\r\n<CALL:4>OK");
        ASSERT_TRUE(Appears(folder.File("out.adi.corvane-unfinished")));
        program.End(ending.signal);
        EXPECT_EQ(program.Wait(), ending.exitCode);
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"out.adi"});
        EXPECT_EQ(ReadBytes(folder.File("out.adi")), "an earlier output");
    }
}

}  // namespace
}  // namespace corvane::test
