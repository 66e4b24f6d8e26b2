// The source file taken from corvane.exe's command line.
#include "StartupFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace corvane::ui {
namespace {

// Sets the current folder for one test and puts the old one back.
class CurrentFolder {
  public:
    // The buffer is filled first and then cut to the length the system reports, which leaves out
    // the terminating null.
    explicit CurrentFolder(const std::wstring& folder) : previous_(MAX_PATH * 4, L'\0') {
        previous_.resize(
            GetCurrentDirectoryW(static_cast<DWORD>(previous_.size()), previous_.data()));
        SetCurrentDirectoryW(folder.c_str());
    }
    // A second copy would put the old folder back a second time, at the wrong moment.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder() { SetCurrentDirectoryW(previous_.c_str()); }

  private:
    std::wstring previous_;
};

TEST(SourceFileFromCommandLine, TakesTheFirstNameAsAFullPath) {
    // Declared before current and so destroyed after it: the old folder is restored first, since
    // Windows does not remove a folder that is a process's current one.
    const test::TempFolder temp;
    const std::wstring folder = temp.Path().wstring();
    const CurrentFolder current(folder);
    // Relative names are expected under the temporary folder, and dot parts are resolved:
    // C:\Logs\..\Old Logs\.\qso.adi becomes C:\Old Logs\qso.adi. With two names, the second is
    // ignored.
    const struct {
        const wchar_t* commandLine;
        std::wstring expected;
    } cases[] = {
        {LR"("C:\Program Files\Corvane\corvane.exe" "C:\My Logs\qso 2007.adi")",
         LR"(C:\My Logs\qso 2007.adi)"},
        {L"corvane.exe C:\\Logs\\\u041b\u043e\u0433.adi", L"C:\\Logs\\\u041b\u043e\u0433.adi"},
        {LR"(corvane.exe C:\Logs\first.adi "C:\Logs\second one.adi")", LR"(C:\Logs\first.adi)"},
        {LR"(corvane.exe "C:\Logs\..\Old Logs\.\qso.adi")", LR"(C:\Old Logs\qso.adi)"},
        {L"corvane.exe qso.adi", folder + L"\\qso.adi"},
        {LR"(corvane.exe "logs\may qso.adi")", folder + L"\\logs\\may qso.adi"},
        // A quote that ends a name glued to more text, as Windows splits it.
        {LR"(corvane.exe "C:\Logs\qso"new.adi)", LR"(C:\Logs\qsonew.adi)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SourceFileFromCommandLine(c.commandLine), c.expected) << c.commandLine;
    }
}

// An empty command line, a program name alone, trailing spaces and an empty quoted argument must
// each give nullopt, not an empty path.
TEST(SourceFileFromCommandLine, GivesNothingWithoutAName) {
    for (const wchar_t* commandLine :
         {L"", L"corvane.exe", LR"("C:\Program Files\Corvane\corvane.exe"   )",
          LR"(corvane.exe "")"}) {
        EXPECT_EQ(SourceFileFromCommandLine(commandLine), std::nullopt) << commandLine;
    }
}

}  // namespace
}  // namespace corvane::ui
