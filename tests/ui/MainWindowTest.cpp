// corvane.exe driven from another process through window messages, as a user would.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ControlIds.h"
#include "ProgramDriver.h"
#include "TestFiles.h"

namespace corvane::ui {
namespace {

using test::Click;
using test::ReadText;
using test::RunningProgram;
using test::WaitUntil;

// Checks the main window's layout, focus order, browsing, conversion and error reports against a
// live program. Each fixture test has its own folder and process: typically it writes a log, picks
// it through the open dialog, clicks Start and reads the box that answers, then looks at the
// output or the progress bar. A click returns before its effect, so tests wait for a box, a focus
// change or an idle program before they judge the result. The last test needs no running program
// and reads the version and icon from the executable itself.
const std::string kHeader = "MixW log\r\n<EOH>\r\n";
const std::string kRecord = "<QSO_DATE:8>20070115<FREQ:8>14.08500<NAME:4>Anna<EOR>\r\n";
// What kRecord must become: the frequency also yields the band and the comment, and the name moves
// to NOTES. Lengths count the value alone: "Anna," is 5 and "Freq=14 085KHz" is 14, while the
// blank after "20M" or "Anna," lies outside the count.
const std::string kConverted =
    "<QSO_DATE:8>20070115<FREQ:8>14.08500<BAND:3>20M <NOTES:5>Anna, "
    "<COMMENT:14>Freq=14 085KHz<EOR>\r\n";

std::wstring Wide(const std::string& utf8) {
    // Copying into char8_t marks the bytes as UTF-8, so the path converts them to UTF-16 whatever
    // the ANSI code page is.
    const std::u8string text(utf8.begin(), utf8.end());
    return std::filesystem::path(text).wstring();
}

// The box names the output without its folder, so callers pass the bare file name.
std::wstring Summary(int records, const std::wstring& outputName) {
    return L"Number of records: " + std::to_wstring(records) + L"\nOutput file: " + outputName;
}

class MainWindowTest : public testing::Test {
  protected:
    std::string WriteLog(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.File(name);
        test::WriteBytes(path, bytes);
        return path;
    }
    HWND OpenBrowseDialog() {
        const HWND dialog = program_.OpenBrowseDialog();
        // Only EXPECT fits here, as ASSERT needs a function that returns void; after a failure the
        // caller gets nullptr.
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    void ChooseFile(const std::wstring& path) { ASSERT_TRUE(program_.ChooseSourceFile(path)); }
    // Clicks Start and gives the text of the box that answers, which it closes.
    std::wstring StartAndRead(const std::wstring& caption) {
        Click(program_.Control(kButton1));
        const HWND box = program_.WaitForBox(caption);
        if (box == nullptr) {
            // A stand-alone phrase instead of an empty text makes the caller's comparison fail
            // with the name of the box that never came.
            return L"(no " + caption + L" box)";
        }
        // The text must be read first, because Dismiss destroys the box.
        const std::wstring text = RunningProgram::BoxText(box);
        RunningProgram::Dismiss(box);
        return text;
    }

    // Members are destroyed in reverse order: the program ends first, and only then is its folder
    // removed. The other way round, files it still held open could keep the folder from being
    // deleted.
    test::TempFolder folder_;
    RunningProgram program_;
};

TEST_F(MainWindowTest, StartsEmptyWithTodayInBothPickersAndFocusInTheSourceBox) {
    EXPECT_EQ(ReadText(program_.Control(kEdit1)), L"");
    EXPECT_EQ(ReadText(program_.Control(kEdit2)), L"");
    EXPECT_EQ(SendMessageW(program_.Control(kCheckBox1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(ReadText(program_.Control(kCheckBox1)), L"Use Date filter");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    for (const int picker : {kDateTimePicker1, kDateTimePicker2}) {
        const SYSTEMTIME shown = program_.PickerTime(program_.Control(picker));
        EXPECT_EQ(shown.wYear, today.wYear);
        EXPECT_EQ(shown.wMonth, today.wMonth);
        EXPECT_EQ(shown.wDay, today.wDay);
        // The short date format has the value 0, so it can only be recognised by the absence of
        // the other format bits.
        const auto style = GetWindowLongW(program_.Control(picker), GWL_STYLE);
        EXPECT_EQ(style & (DTS_LONGDATEFORMAT | DTS_SHOWNONE | DTS_UPDOWN | DTS_TIMEFORMAT), 0);
    }
    EXPECT_EQ(program_.Focus(), program_.Control(kEdit1));
    EXPECT_TRUE(GetWindowLongW(program_.Control(kEdit1), GWL_STYLE) & ES_READONLY);
}

TEST_F(MainWindowTest, HasTheFixedWindowOfTheLayout) {
    const HWND window = program_.MainWindow();
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    EXPECT_EQ(client.right, 493);  // the test display runs at 96 dpi
    EXPECT_EQ(client.bottom, 147);
    const auto style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // Two entries switch a check off: a null text for the pickers, whose text changes with the
    // date, and a right edge of -1 for the labels.
    const struct {
        int id;
        const wchar_t* text;
        RECT place;  // left, top, right, bottom in the client area
    } controls[] = {
        {kButton1, L"Start", {304, 104, 385, 129}},
        {kButton4, L"Browse", {400, 24, 473, 49}},
        {kButton2, L"Info", {400, 64, 475, 89}},
        {kButton3, L"Exit", {400, 104, 475, 129}},
        {kEdit1, L"", {24, 24, 385, 45}},
        {kEdit2, L"", {24, 64, 385, 85}},
        {kLabel1, L"Source file", {24, 10, -1, 23}},
        {kLabel3, L"Comments for all QSOs", {24, 48, -1, 61}},
        {kLabel4, L"Start Date ", {128, 88, -1, 101}},
        {kLabel5, L"End Date ", {216, 88, -1, 101}},
        {kDateTimePicker1, nullptr, {128, 104, 209, 125}},
        {kDateTimePicker2, nullptr, {216, 104, 297, 125}},
        {kCheckBox1, L"Use Date filter", {24, 104, 113, 121}},
    };
    for (const auto& c : controls) {
        const HWND control = program_.Control(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        if (c.text != nullptr) {
            EXPECT_EQ(ReadText(control), c.text);
        }
        RECT place{};
        GetWindowRect(control, &place);
        // Two points are the rectangle's corners, turned from screen into client coordinates to
        // match the table.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, c.place.left) << c.id;
        EXPECT_EQ(place.top, c.place.top) << c.id;
        EXPECT_EQ(place.bottom, c.place.bottom) << c.id;
        if (c.place.right >= 0) {
            EXPECT_EQ(place.right, c.place.right) << c.id;
        }
    }
}

TEST_F(MainWindowTest, MovesFocusInTheTabSequence) {
    // Focus starts in kEdit1, so the list begins with its successor and ends with kEdit1 to prove
    // that the sequence wraps round.
    const int sequence[] = {kButton1,         kButton4,         kEdit2,     kButton2, kButton3,
                            kDateTimePicker1, kDateTimePicker2, kCheckBox1, kEdit1};
    for (const int next : sequence) {
        const HWND previous = program_.Focus();
        // The key has to be posted: dialog keys are handled in the message loop, which a sent
        // message would bypass.
        PostMessageW(previous, WM_KEYDOWN, VK_TAB, 0);
        // A posted key waits behind sent messages, so wait for the focus itself.
        WaitUntil([&] { return program_.Focus() != previous; });
        const HWND focus = program_.Focus();
        // A date picker's focus may lie in an inner child.
        EXPECT_TRUE(focus == program_.Control(next) || GetParent(focus) == program_.Control(next))
            << "expected control " << next << ", focus on " << GetDlgCtrlID(focus) << " parent "
            << GetDlgCtrlID(GetParent(focus));
    }
}

TEST_F(MainWindowTest, HoldsAtMost40CharactersOfComment) {
    // An edit's limit holds for typed input but not for text set with WM_SETTEXT, hence single
    // characters. The last 5 of the 45 must be refused.
    for (int i = 0; i < 45; ++i) {
        test::TypeCharacter(program_.Control(kEdit2), static_cast<wchar_t>(L'a' + i % 26));
    }
    EXPECT_EQ(ReadText(program_.Control(kEdit2)).size(), 40u);
}

TEST_F(MainWindowTest, ShowsTheInformationText) {
    // The second round shows that the box opens again after it was closed.
    for (int click = 0; click < 2; ++click) {
        Click(program_.Control(kButton2));
        const HWND box = program_.WaitForBox(L"Information");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(RunningProgram::BoxText(box),
                  L"This program is designed to modify ADIF file generated by MixW to ADIF file "
                  L"designed for DX4WIN. After modification frequency is placed in \"Comment for "
                  L"this QSO\" field in DX4WIN in format MM kkkKHz, e.g. 14.085 is modified to 14 "
                  L"085KHz. Text from \"Comment for all QSOs\" box is added to this field, too. "
                  L"This comment may be up to 40 characters long.\nNAME and QTH fields are placed "
                  L"in NOTES FOR THIS CALL field and there are separated by comma.\n\nVersion 2.00 "
                  L"(freeware)");
        EXPECT_NE(GetDlgItem(box, 0x440), nullptr);  // its icon
        RECT place{};
        GetWindowRect(box, &place);
        // Halving odd sizes drops half a pixel, so the centres may differ by one.
        EXPECT_NEAR((place.left + place.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
        EXPECT_NEAR((place.top + place.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
        RunningProgram::Dismiss(box);
    }
}

TEST_F(MainWindowTest, BrowseFillsTheSourceBoxOnOpenOnly) {
    const std::string log = WriteLog("qso.adi", kHeader + kRecord);
    ChooseFile(Wide(log));
    EXPECT_EQ(ReadText(program_.Control(kEdit1)), Wide(log));

    const HWND dialog = OpenBrowseDialog();
    EXPECT_EQ(ReadText(RunningProgram::FileNameEdit(dialog)),
              L"qso.adi");  // it opens where the name lies
    const HWND types = GetDlgItem(dialog, 0x470);
    // Indexes start at 0, so the first file type is the one preselected.
    EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 0);
    Click(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    // The dialog's window vanishes before the program has finished with its answer. Without this
    // wait, an unchanged source box would prove nothing about Cancel.
    program_.WaitUntilIdle();
    EXPECT_EQ(ReadText(program_.Control(kEdit1)), Wide(log));
}

TEST_F(MainWindowTest, DoubleClickInTheSourceBoxBrowses) {
    // The finished double-click message is posted at client point 5, 5, so the test does not
    // depend on the timing of two clicks.
    PostMessageW(program_.Control(kEdit1), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    const HWND dialog = program_.WaitForBox(L"Open");
    ASSERT_NE(dialog, nullptr);
    Click(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
}

TEST_F(MainWindowTest, ReportsAMissingSource) {
    // With nothing chosen yet, Start must stop at the empty source box; the second half covers a
    // name that is set but has no file.
    EXPECT_EQ(StartAndRead(L"Error"), L"No source file set!");
    const std::string missing = folder_.File("gone.adi");
    // The dialog lets a missing name through, so it is Start that has to report it.
    ChooseFile(Wide(missing));
    EXPECT_EQ(ReadText(program_.Control(kEdit1)), Wide(missing));
    EXPECT_EQ(StartAndRead(L"Error"), L"\"" + Wide(missing) + L"\" file not found.");
}

TEST_F(MainWindowTest, ConvertsTheChosenLogAndShowsTheSummary) {
    // A name beyond the ANSI code page opens through its UTF-16 path.
    const std::string log = WriteLog("\xD0\x9B\xD0\xBE\xD0\xB3 qso.adi", kHeader + kRecord);
    ChooseFile(Wide(log));
    EXPECT_EQ(StartAndRead(L"Information"),
              Summary(1, Wide("\xD0\x9B\xD0\xBE\xD0\xB3 qso_new.adi")));
    // The whole file is compared, so the header must come through unchanged, and the output must
    // lie beside its source with "_new" before the extension.
    EXPECT_EQ(test::ReadBytes(folder_.File("\xD0\x9B\xD0\xBE\xD0\xB3 qso_new.adi")),
              kHeader + kConverted);
    EXPECT_EQ(program_.VisibleProgressBar(), nullptr);
}

TEST_F(MainWindowTest, ShowsAFailureInTheApplicationsErrorBox) {
    // The bad record, whose length is "x" instead of a number, stands between two good ones, so
    // the run fails partway through the log.
    ChooseFile(Wide(WriteLog("bad.adi", kHeader + kRecord + "<NAME:x>y<EOR>\r\n" + kRecord)));
    EXPECT_EQ(StartAndRead(L"Corvane"), L"'x' is not a valid integer value.");
    EXPECT_EQ(program_.FindWindowOf(L"Information"), nullptr);
    EXPECT_EQ(program_.VisibleProgressBar(), nullptr);
    // The failed run leaves no output, and nothing of its unfinished one.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(folder_.File("bad_new.adi"))));
    EXPECT_FALSE(std::filesystem::exists(
        std::filesystem::u8path(folder_.File("bad_new.adi.corvane-unfinished"))));
    // The program waits for input again: a good log converts.
    ChooseFile(Wide(WriteLog("good.adi", kHeader + kRecord)));
    EXPECT_EQ(StartAndRead(L"Information"), Summary(1, L"good_new.adi"));
}

TEST_F(MainWindowTest, ShowsTheBarDuringALongRunAndRunsASecondStartBeforeTheSummary) {
    std::string records;
    // At 55 bytes a record this makes a log of about 16.5 MB, meant to keep the run going long
    // enough for polling to catch the bar.
    for (int i = 0; i < 300'000; ++i) {
        records += kRecord;
    }
    ChooseFile(Wide(WriteLog("long.adi", kHeader + records)));
    Click(program_.Control(kButton1));
    HWND bar = nullptr;
    // The condition stores the handle as it tests it, so bar is the very window that was seen.
    ASSERT_TRUE(WaitUntil([&] { return (bar = program_.VisibleProgressBar()) != nullptr; }));
    RECT barPlace{}, client{};
    GetWindowRect(bar, &barPlace);
    MapWindowPoints(nullptr, program_.MainWindow(), reinterpret_cast<POINT*>(&barPlace), 2);
    GetClientRect(program_.MainWindow(), &client);
    EXPECT_EQ(barPlace.bottom, client.bottom);
    EXPECT_EQ(barPlace.right - barPlace.left, client.right);
    EXPECT_EQ(barPlace.bottom - barPlace.top, GetSystemMetrics(SM_CYVSCROLL));
    Click(program_.Control(kButton1));  // waits in the queue until the first run is done reading

    // Each of the two clicks owes one summary, and both read the same because both runs convert
    // the same log.
    for (int summary = 0; summary < 2; ++summary) {
        const HWND box = program_.WaitForBox(L"Information");
        ASSERT_NE(box, nullptr) << "summary " << summary;
        EXPECT_EQ(RunningProgram::BoxText(box), Summary(300'000, L"long_new.adi"));
        // Checked while the box is still open: the bar has to be gone before a summary shows, not
        // after it is closed.
        EXPECT_EQ(program_.VisibleProgressBar(), nullptr);
        RunningProgram::Dismiss(box);
    }
    // A third summary would mean that a click was handled twice.
    EXPECT_EQ(program_.FindWindowOf(L"Information"), nullptr);
}

TEST_F(MainWindowTest, LeavesNoBarBehindWhenASecondStartMeetsAFailingRun) {
    std::string records;
    for (int i = 0; i < 200'000; ++i) {
        records += kRecord;
    }
    // The bad record comes last, so about 11 MB of good ones are read first, which leaves time to
    // see the bar and click again.
    ChooseFile(Wide(WriteLog("fails.adi", kHeader + records + "<NAME:x>y<EOR>\r\n")));
    Click(program_.Control(kButton1));
    ASSERT_TRUE(WaitUntil([&] { return program_.VisibleProgressBar() != nullptr; }));
    Click(program_.Control(kButton1));
    // The first failure's box handles the waiting click: the second run fails in its turn.
    for (int box = 0; box < 2; ++box) {
        const HWND error = program_.WaitForBox(L"Corvane");
        ASSERT_NE(error, nullptr) << "error box " << box;
        // Both boxes have the same caption and text, so it does not matter which of them is found
        // first.
        EXPECT_EQ(RunningProgram::BoxText(error), L"'x' is not a valid integer value.");
        RunningProgram::Dismiss(error);
    }
    // The checks below look for absent windows and would pass too early if the program were still
    // at work.
    program_.WaitUntilIdle();
    EXPECT_EQ(program_.VisibleProgressBar(), nullptr);
    EXPECT_EQ(program_.FindWindowOf(L"Information"), nullptr);
    EXPECT_EQ(program_.FindWindowOf(L"Corvane"), nullptr);
}

TEST_F(MainWindowTest, ExitEndsTheProgramWithCodeZero) {
    Click(program_.Control(kButton3));
    // WaitForExit gives STILL_ACTIVE on a timeout, so 0 also proves that the program ended.
    EXPECT_EQ(program_.WaitForExit(), 0u);
}

TEST(ProgramFile, CarriesTheVersionRecordAndTheIcon) {
    const std::wstring path = RunningProgram::ProgramPath();
    DWORD ignored = 0;
    // The size is 0 when the file has no version record, which leaves the vector empty for the
    // next check.
    std::vector<char> record(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(record.empty());
    ASSERT_TRUE(
        GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(record.size()), record.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    // The query returns pointers into record, so record must outlive fixed and text.
    ASSERT_TRUE(VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &size));
    // The high word is the major and the low word the minor number: MAKELONG(0, 2) is 0x00020000,
    // version 2.0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 2));
    for (const auto& [name, expected] :
         {std::pair{L"FileVersion", L"2.0.0.0"}, std::pair{L"ProductVersion", L"1.0.0.0"}}) {
        wchar_t* text = nullptr;
        // The block's name is language 0409 (US English) followed by code page 04E4, hexadecimal
        // for 1252.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        ASSERT_TRUE(
            VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&text), &size));
        EXPECT_EQ(std::wstring(text), expected);
    }
    // Mapped as data, the program gives access to its resources without running any of its code.
    const HMODULE module = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(FindResourceW(module, L"MAINICON", RT_GROUP_ICON), nullptr);
    FreeLibrary(module);
}

}  // namespace
}  // namespace corvane::ui
