// The small part of an application object that this program needs.
#include "Application.h"

#include <commctrl.h>

#include "platform/WindowsText.h"
#include "text/ConversionError.h"

namespace corvane::ui {

// One shared object pumps the thread's messages, in Run for the program's life and in
// ProcessMessages during long work. Both pass through Dispatch, so dialog keys work the same in
// either. Terminate sets a flag and posts WM_QUIT, which wakes a loop that is blocked waiting.
TApplication Application;

void TApplication::Initialize() {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

void TApplication::Dispatch(MSG& message) {
    // A true result means the message was already translated and dispatched; going on would handle
    // it twice.
    if (mainWindow_ != nullptr && IsDialogMessageW(mainWindow_, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void TApplication::Run() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the comparison ends the loop on
    // both.
    while (!terminated_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        Dispatch(message);
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Leave it for the message loop, which ends on it.
            terminated_ = true;
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(message);
    }
}

void TApplication::ShowException(const std::string& text) {
    MessageBoxW(mainWindow_, WideFromUtf8(ErrorBoxText(text)).c_str(), title_.c_str(),
                MB_OK | MB_ICONERROR);
}

}  // namespace corvane::ui
