// Entry of corvane-convert on Linux and Windows.
#include <iostream>
#include <string>
#include <vector>

#include "ConvertProgram.h"
#include "platform/NativeFiles.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/WindowsText.h"

namespace {

// Prints UTF-8 file names correctly, and gives the console its own code page back at the end.
class Utf8ConsoleOutput {
  public:
    Utf8ConsoleOutput() : saved_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;
    ~Utf8ConsoleOutput() { SetConsoleOutputCP(saved_); }

  private:
    UINT saved_;
};

// The width of the console window that standard error shows in; 0 when it is none.
int ErrorConsoleColumns() {
    CONSOLE_SCREEN_BUFFER_INFO console;
    if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &console)) {
        return 0;
    }
    return console.srWindow.Right - console.srWindow.Left + 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const Utf8ConsoleOutput utf8Output;
    // Arguments travel as UTF-8 inside the program, paths included.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(corvane::TextInCodePage(argv[i], CP_UTF8));
    }
    const bool errorsIsTerminal = _isatty(_fileno(stderr)) != 0;
    return corvane::cli::RunConvertProgram(
        arguments, {std::cout, std::cerr, errorsIsTerminal, ErrorConsoleColumns()});
}
#else
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace {

// The width of the terminal that standard error shows in; 80 when the terminal does not say.
int ErrorTerminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 80;
    }
    return size.ws_col;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that has gone ("| head") makes a write fail instead of ending the program: the
    // remaining sources are still converted, and the lost output is reported.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C, a kill or a closed terminal leave no unfinished output behind.
    corvane::RemoveUnfinishedFilesOnSignals();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool errorsIsTerminal = isatty(STDERR_FILENO) != 0;
    return corvane::cli::RunConvertProgram(
        arguments, {std::cout, std::cerr, errorsIsTerminal, ErrorTerminalColumns()});
}
#endif
