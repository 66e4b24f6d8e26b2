// Times one conversion in the real window, for the benchmark figures (not a test).
// Usage: window-timing LOG   (corvane.exe beside this program)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ControlIds.h"
#include "ProgramDriver.h"

// Drives the program through one whole conversion and prints the wall-clock seconds from the
// button click to the summary box. The file must be chosen first, and the box dismissed before the
// closing click. Wrong usage returns 2; a refused file, a missing summary or a nonzero exit of the
// program returns 1.
int main(int argc, char** argv) {
    using namespace corvane::test;
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-timing LOG\n");
        return 2;
    }
    const std::wstring log = std::filesystem::absolute(argv[1]).wstring();
    RunningProgram program;
    if (!program.ChooseSourceFile(log)) {
        std::fprintf(stderr, "window-timing: the open dialog did not take the file\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    Click(program.Control(corvane::ui::kButton1));
    const bool barShown = WaitUntil([&] { return program.VisibleProgressBar() != nullptr; });
    HWND summary = nullptr;
    // The lambda stores the window it finds, so the wait's own result can be ignored: a null
    // summary means that time ran out.
    WaitUntil([&] { return (summary = program.FindWindowOf(L"Information")) != nullptr; },
              std::chrono::minutes(10));
    // Taken before the box is read, so that reading is not timed.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (summary == nullptr) {
        std::fprintf(stderr, "window-timing: no summary within 10 minutes\n");
        return 1;
    }
    const std::wstring text = RunningProgram::BoxText(summary);
    std::printf("corvane.exe: %.2f s, progress bar shown: %s, summary: %ls\n", elapsed.count(),
                barShown ? "yes" : "no", text.c_str());
    RunningProgram::Dismiss(summary);
    Click(program.Control(corvane::ui::kButton3));
    return program.WaitForExit() == 0 ? 0 : 1;
}
