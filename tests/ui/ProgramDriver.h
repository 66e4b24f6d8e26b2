// Starts corvane.exe as its own process and drives it through window messages, as a user would.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace corvane::test {

// Polls Condition every 10 ms until it holds or Limit (times the wait factor) passes; gives
// whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

// The text of a window of any process.
std::wstring ReadText(HWND window);
// A click that does not wait for the modal box it may open.
void Click(HWND button);
// Types one character as the keyboard would.
void TypeCharacter(HWND window, wchar_t character);

class RunningProgram {
  public:
    // Starts corvane.exe from the folder of this test program, with Arguments after its name and
    // Folder (if any) as its current folder, and waits for its main window.
    explicit RunningProgram(const std::wstring& arguments = {}, const std::wstring& folder = {});
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    // Ends the program if a test left it running, so a failure never hangs the suite.
    ~RunningProgram();

    HWND MainWindow() const { return mainWindow_; }
    HWND Control(int id) const { return GetDlgItem(mainWindow_, id); }
    // A visible top-level window of the program with this caption and class, or nullptr.
    HWND FindWindowOf(const std::wstring& caption, const wchar_t* className = L"#32770") const;
    // Waits for a message box with this caption; nullptr when none came in time.
    HWND WaitForBox(const std::wstring& caption) const;
    // Clicks Browse and gives the open dialog once it is ready for a name, or nullptr.
    HWND OpenBrowseDialog() const;
    // The Edit of the open dialog's file name box, however deep the box nests it.
    static HWND FileNameEdit(HWND dialog);
    // Browse, type Path, Open; gives whether the dialog closed.
    bool ChooseSourceFile(const std::wstring& path) const;
    // Clicks Button, waits for the message box with Caption, closes it and gives its text.
    std::wstring ClickAndReadBox(HWND button, const std::wstring& caption) const;
    // The text a message box shows.
    static std::wstring BoxText(HWND box);
    // Presses the box's OK and waits until it is gone.
    static void Dismiss(HWND box);
    // Returns when the program's thread handles messages again.
    void WaitUntilIdle() const;
    // The control that has the keyboard focus in the program.
    HWND Focus() const;
    // The screen point at X, Y in the main window's client area.
    POINT ScreenPoint(int x, int y) const;
    // The program's visible progress bar, or nullptr.
    HWND VisibleProgressBar() const;
    SYSTEMTIME PickerTime(HWND picker) const;
    // Waits for the program to end; its exit code, or STILL_ACTIVE after the time limit.
    DWORD WaitForExit() const;
    static std::wstring ProgramPath();

  private:
    PROCESS_INFORMATION process_{};
    HWND mainWindow_ = nullptr;
};

}  // namespace corvane::test
