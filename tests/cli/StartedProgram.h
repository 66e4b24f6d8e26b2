// The real corvane-convert started as a process of its own, for the tests that need its standard
// streams or its end in their hands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#endif

namespace corvane::test {

#ifdef _WIN32
// The folder of the test program, where corvane-convert.exe lies too.
std::wstring ProgramFolder();
// Waits a minute at most for a started process and lets go of it: its exit code. One that does
// not end is ended, and fails the test.
int ExitCodeOf(const PROCESS_INFORMATION& process);
#endif

class StartedProgram {
  public:
    // Starts corvane-convert with Arguments. Its standard input is a pipe that WriteInput feeds.
    // Its standard output goes to the file Output, or, where Output is empty, into a pipe whose
    // reader has gone. Its standard error goes to the file Errors. Signals have their default
    // actions, as a shell starts a program.
    StartedProgram(const std::vector<std::string>& arguments, const std::string& output,
                   const std::string& errors);
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    // Ends a program that still runs.
    ~StartedProgram();

    bool Started() const;
    void WriteInput(std::string_view bytes);
    void CloseInput();
    // POSIX: sends Signal. Windows: ends the process at once, as the system can.
    void End(int signal);
    // Waits for the program's end, a minute at most: its exit code, or 128 and the number of the
    // signal that ended it. -1 when it did not end.
    int Wait();

  private:
#ifdef _WIN32
    PROCESS_INFORMATION process_{};
    HANDLE input_ = nullptr;
#else
    pid_t child_ = -1;
    int input_ = -1;
#endif
    bool waited_ = false;
};

}  // namespace corvane::test
