// Starting corvane-convert with pipes and files as its standard streams.
#include "StartedProgram.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/WindowsText.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>
#endif

namespace corvane::test {

#ifdef _WIN32
// Starts corvane-convert as a child process and drives it through its standard streams, with the
// Win32 API or with POSIX calls behind one class. The constructor makes the input pipe, gives the
// child its output and error streams, starts it, then closes this side's copies of the child's
// ends, so that the pipe's write end in input_ stays here. A test then feeds input, may close it
// or end the child, and calls Wait for the exit code. A failed start fails the test and leaves
// Started false, on which Wait returns -1.
std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path.substr(0, path.find_last_of(L'\\'));
}

int ExitCodeOf(const PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    DWORD exitCode = STILL_ACTIVE;
    // The exit code is read after the process has ended; until then Windows would give
    // STILL_ACTIVE.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        ADD_FAILURE() << "the program did not end";
        // A program that had to be ended gives -1, not the 1 that TerminateProcess sets, so it
        // can't pass for an exit code of its own.
        exitCode = static_cast<DWORD>(-1);
    }
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

namespace {

HANDLE CreatedFile(const std::string& path, SECURITY_ATTRIBUTES& inherited) {
    return CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

StartedProgram::StartedProgram(const std::vector<std::string>& arguments, const std::string& output,
                               const std::string& errors) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE inputReader = nullptr;
    HANDLE outputReader = nullptr;
    HANDLE outputHandle = nullptr;
    CreatePipe(&inputReader, &input_, &inherited, 0);
    // The child must not inherit the write end. With a copy of it open in the child, its standard
    // input would never come to an end after CloseInput.
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    if (output.empty()) {
        CreatePipe(&outputReader, &outputHandle, &inherited, 0);
        CloseHandle(outputReader);
    } else {
        outputHandle = CreatedFile(output, inherited);
    }
    const HANDLE errorHandle = CreatedFile(errors, inherited);
    std::wstring commandLine = L"\"" + ProgramFolder() + L"\\corvane-convert.exe\"";
    // Each argument goes in quotes, so that a path with a blank arrives as one argument.
    for (const std::string& argument : arguments) {
        commandLine += L" \"" + WideFromUtf8(argument) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputReader;
    startup.hStdOutput = outputHandle;
    startup.hStdError = errorHandle;
    // CreateProcessW may write into the command line, so it gets the string's own buffer. TRUE
    // lets the child inherit the three stream handles.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process_)) {
        ADD_FAILURE() << "corvane-convert did not start: " << GetLastError();
        process_ = {};
    }
    CloseHandle(inputReader);
    CloseHandle(outputHandle);
    CloseHandle(errorHandle);
}

StartedProgram::~StartedProgram() {
    CloseInput();
    if (process_.hProcess != nullptr && !waited_) {
        TerminateProcess(process_.hProcess, 1);
        Wait();
    }
}

bool StartedProgram::Started() const {
    return process_.hProcess != nullptr;
}

void StartedProgram::WriteInput(std::string_view bytes) {
    DWORD written = 0;
    EXPECT_TRUE(
        WriteFile(input_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

void StartedProgram::CloseInput() {
    if (input_ != nullptr) {
        CloseHandle(input_);
        // Cleared so that the destructor's call does nothing after a test has closed the input
        // itself.
        input_ = nullptr;
    }
}

void StartedProgram::End(int) {
    TerminateProcess(process_.hProcess, 1);
}

int StartedProgram::Wait() {
    if (!Started()) {
        return -1;
    }
    waited_ = true;
    const int exitCode = ExitCodeOf(process_);
    // ExitCodeOf has closed both handles. Emptying process_ makes Started false, so a second Wait
    // returns -1 and doesn't touch them.
    process_ = {};
    return exitCode;
}
#else
StartedProgram::StartedProgram(const std::vector<std::string>& arguments, const std::string& output,
                               const std::string& errors) {
    int inputEnds[2];
    int outputEnds[2] = {-1, -1};
    // O_CLOEXEC closes the pipe's own descriptors in the child when the program starts. The copies
    // that dup2 makes lack the flag and stay, so the child holds no write end of its own input.
    if (pipe2(inputEnds, O_CLOEXEC) != 0 || (output.empty() && pipe2(outputEnds, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    input_ = inputEnds[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
    if (output.empty()) {
        close(outputEnds[0]);
        posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaulted;
    sigemptyset(&defaulted);
    // An ignored signal stays ignored in a started program, so these four are set back to their
    // default actions, whatever the test's own process does with them.
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&defaulted, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaulted);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const std::string program = CORVANE_PROGRAM_FOLDER "/corvane-convert";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    if (posix_spawn(&child_, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) {
        ADD_FAILURE() << "corvane-convert did not start";
        child_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(inputEnds[0]);
    if (output.empty()) {
        close(outputEnds[1]);
    }
}

StartedProgram::~StartedProgram() {
    CloseInput();
    if (child_ > 0 && !waited_) {
        // SIGKILL can't be caught or ignored. Wait then collects the child, which would otherwise
        // stay behind as a zombie.
        kill(child_, SIGKILL);
        Wait();
    }
}

bool StartedProgram::Started() const {
    return child_ > 0;
}

void StartedProgram::WriteInput(std::string_view bytes) {
    EXPECT_EQ(write(input_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void StartedProgram::CloseInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

void StartedProgram::End(int signal) {
    kill(child_, signal);
}

int StartedProgram::Wait() {
    if (!Started()) {
        return -1;
    }
    waited_ = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs, so this loop looks every 10 milliseconds
    // until the child ends or the minute is over.
    while (waitpid(child_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child_, SIGKILL);
            waitpid(child_, &status, 0);
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A child ended by SIGTERM, signal 15, gives 128 + 15 = 143, as a shell would report it; one
    // that exits by itself gives its own code.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
#endif

}  // namespace corvane::test
