// The message dialog on top of the system's message box, which answers Enter and Escape.
#include "MessageDialog.h"

#include "platform/WindowsText.h"

namespace corvane::ui {

void ShowMessageDialog(HWND owner, TMessageKind kind, const std::string& text) {
    const bool error = kind == TMessageKind::Error;
    MessageBoxW(owner, WideFromUtf8(text).c_str(), error ? L"Error" : L"Information",
                MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace corvane::ui
