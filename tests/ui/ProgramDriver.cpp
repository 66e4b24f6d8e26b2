// Driving another process's windows: messages, cross-process buffers and polling.
#include "ProgramDriver.h"

#include <commctrl.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "ControlIds.h"
#include "WaitFactor.h"

namespace corvane::test {

using ui::kButton4;

namespace {

// How long a sent message may take before the driver gives up on it.
DWORD MessageTimeoutMs() {
    // The static is set on the first call, so the wait factor is applied once; a factor of 8 gives
    // 80000 ms.
    static const auto timeout = static_cast<DWORD>(Scaled(std::chrono::seconds(10)).count());
    return timeout;
}
// The open dialog's file name box and file type box.
constexpr int kFileNameBox = 0x47c;
constexpr int kFileTypeBox = 0x470;

// Travels through EnumWindows as its LPARAM. A null caption accepts any title, and found stays
// null when no window matches.
struct WindowSearch {
    DWORD processId;
    const std::wstring* caption;
    const wchar_t* className;
    HWND found;
};

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The caption is compared last because ReadText sends messages to the window, which is worth doing
// only for a visible window of the right process and class. Returning FALSE ends the enumeration
// at the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search.processId && IsWindowVisible(window) &&
        ClassOf(window) == search.className &&
        (search.caption == nullptr || ReadText(window) == *search.caption)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Memory in the program's process for messages whose buffers are not carried across.
class RemoteBuffer {
  public:
    // The address is valid in the other process only; here it may be passed on in a message or to
    // ReadProcessMemory, never dereferenced.
    RemoteBuffer(HANDLE process, std::size_t size)
        : process_(process),
          address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    // A copy would release the same remote memory twice.
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    // MEM_RELEASE requires a size of 0 and frees the whole reservation.
    ~RemoteBuffer() { VirtualFreeEx(process_, address_, 0, MEM_RELEASE); }

    void* Address() const { return address_; }
    template <typename T>
    T Read() const {
        // The bytes are copied as they are, so T must be a plain structure without pointers into
        // the other process.
        T value{};
        ReadProcessMemory(process_, address_, &value, sizeof value, nullptr);
        return value;
    }

  private:
    HANDLE process_;
    void* address_;
};

}  // namespace

// The condition is tested before the clock, so one that already holds returns without a sleep, and
// even a limit of zero tests it once. The clock is not read while the condition runs, so a slow
// condition can stretch the wait past the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + Scaled(limit);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::wstring ReadText(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, MessageTimeoutMs(), &length);
    // One extra character leaves room for the terminating null: "Open" has length 4, needs a
    // buffer of 5 and reports 4 copied, to which the string is then cut.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_NORMAL, MessageTimeoutMs(), &copied);
    text.resize(copied);
    return text;
}

// The message is only queued, so callers must poll for the effect of the click before they rely on
// it.
void Click(HWND button) {
    PostMessageW(button, BM_CLICK, 0, 0);
}

void TypeCharacter(HWND window, wchar_t character) {
    SendMessageTimeoutW(window, WM_CHAR, character, 0, SMTO_NORMAL, MessageTimeoutMs(), nullptr);
}

std::wstring RunningProgram::ProgramPath() {
    std::vector<wchar_t> own(MAX_PATH * 4);
    const DWORD length = GetModuleFileNameW(nullptr, own.data(), static_cast<DWORD>(own.size()));
    std::wstring path(own.data(), length);
    // Adding 1 keeps the separator: C:\build\tests.exe becomes C:\build\corvane.exe. With no
    // separator, npos + 1 wraps to 0 and leaves the bare program name.
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"corvane.exe";
}

RunningProgram::RunningProgram(const std::wstring& arguments, const std::wstring& folder) {
    // The quotes keep a path with spaces together as the first argument. The string must be
    // writable, because CreateProcessW may change the command line in place.
    std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process_)) {
        throw std::runtime_error("cannot start corvane.exe");
    }
    WaitForInputIdle(process_.hProcess, MessageTimeoutMs());
    // The condition stores the handle as it tests it, so mainWindow_ is null exactly when the last
    // search failed.
    WaitUntil([&] { return (mainWindow_ = FindWindowOf(L"Corvane ADIF Converter", L"TForm1")); });
    if (mainWindow_ == nullptr) {
        throw std::runtime_error("corvane.exe showed no main window");
    }
    WaitUntilIdle();
}

RunningProgram::~RunningProgram() {
    // A wait of 0 ms only asks whether the process has ended; WAIT_TIMEOUT means it still runs.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited before the
        // handles are closed.
        WaitForSingleObject(process_.hProcess, MessageTimeoutMs());
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// EnumWindows returns after the last callback, so the search data can live on this stack frame.
HWND RunningProgram::FindWindowOf(const std::wstring& caption, const wchar_t* className) const {
    WindowSearch search{process_.dwProcessId, &caption, className, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RunningProgram::WaitForBox(const std::wstring& caption) const {
    HWND box = nullptr;
    WaitUntil([&] { return (box = FindWindowOf(caption)) != nullptr; });
    return box;
}

// The dialog is returned even when the wait for its contents runs out; null means only that no
// dialog appeared.
HWND RunningProgram::OpenBrowseDialog() const {
    Click(Control(kButton4));
    const HWND dialog = WaitForBox(L"Open");
    if (dialog == nullptr) {
        return nullptr;
    }
    // On a loaded machine the dialog's children come a little after the dialog itself.
    WaitUntil([&] {
        // Starts at zero so that a type box that does not exist yet counts as not ready.
        DWORD_PTR count = 0;
        SendMessageTimeoutW(GetDlgItem(dialog, kFileTypeBox), CB_GETCOUNT, 0, 0, SMTO_NORMAL,
                            MessageTimeoutMs(), &count);
        return count > 0 && FileNameEdit(dialog) != nullptr;
    });
    return dialog;
}

HWND RunningProgram::FileNameEdit(HWND dialog) {
    HWND box = GetDlgItem(dialog, kFileNameBox);
    // Steps into the first child until a window has none, so a box holding a combo box that holds
    // an Edit takes two steps. A missing box gives null.
    for (HWND inner; box != nullptr && (inner = FindWindowExW(box, nullptr, nullptr, nullptr));) {
        box = inner;
    }
    return box;
}

bool RunningProgram::ChooseSourceFile(const std::wstring& path) const {
    const HWND dialog = OpenBrowseDialog();
    if (dialog == nullptr) {
        return false;
    }
    SendMessageTimeoutW(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()),
                        SMTO_NORMAL, MessageTimeoutMs(), nullptr);
    Click(GetDlgItem(dialog, IDOK));
    // A dialog that stays open, for instance because it refuses the name, uses up the time limit
    // and gives false.
    const bool closed = WaitUntil([&] { return !IsWindow(dialog); });
    WaitUntilIdle();
    return closed;
}

// When no box comes, the result is a marker such as "(no Done box)" for the caption "Done", not an
// empty string or an exception.
std::wstring RunningProgram::ClickAndReadBox(HWND button, const std::wstring& caption) const {
    Click(button);
    const HWND box = WaitForBox(caption);
    if (box == nullptr) {
        return L"(no " + caption + L" box)";
    }
    // The text must be read before Dismiss, which waits for the box to disappear.
    const std::wstring text = BoxText(box);
    Dismiss(box);
    return text;
}

std::wstring RunningProgram::BoxText(HWND box) {
    // The message is the text of a child control; the text of the box window itself is its
    // caption.
    return ReadText(GetDlgItem(box, 0xFFFF));
}

void RunningProgram::Dismiss(HWND box) {
    Click(GetDlgItem(box, IDOK));
    WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

void RunningProgram::WaitUntilIdle() const {
    // WM_NULL has no effect, but the send returns only once the window's thread has taken it or
    // the time is up.
    SendMessageTimeoutW(mainWindow_, WM_NULL, 0, 0, SMTO_NORMAL, MessageTimeoutMs(), nullptr);
}

HWND RunningProgram::Focus() const {
    // GetFocus sees only the calling thread's own input queue, so the program's thread is asked by
    // its id. cbSize must be set before the call.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
}

POINT RunningProgram::ScreenPoint(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(mainWindow_, &point);
    return point;
}

HWND RunningProgram::VisibleProgressBar() const {
    HWND bar = nullptr;
    // Each search continues after the previous bar, starting from the first child when bar is
    // null, so hidden bars are passed over.
    while ((bar = FindWindowExW(mainWindow_, bar, PROGRESS_CLASSW, nullptr)) != nullptr) {
        if (IsWindowVisible(bar)) {
            return bar;
        }
    }
    return nullptr;
}

SYSTEMTIME RunningProgram::PickerTime(HWND picker) const {
    RemoteBuffer buffer(process_.hProcess, sizeof(SYSTEMTIME));
    SendMessageTimeoutW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(buffer.Address()),
                        SMTO_NORMAL, MessageTimeoutMs(), nullptr);
    // The copy is made before the buffer's destructor frees the remote memory.
    return buffer.Read<SYSTEMTIME>();
}

DWORD RunningProgram::WaitForExit() const {
    WaitForSingleObject(process_.hProcess, MessageTimeoutMs());
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return exitCode;
}

}  // namespace corvane::test
