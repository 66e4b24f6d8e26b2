// The application object: title, message loop, pending messages and the default error box.
#pragma once

#include <windows.h>

#include <string>

namespace corvane::ui {

class TApplication {
  public:
    void Initialize();
    void SetTitle(std::wstring title) { title_ = std::move(title); }
    void SetHelpFile(std::wstring helpFile) { helpFile_ = std::move(helpFile); }
    // The window whose dialog keys (Tab, arrows) the message loop handles.
    void SetMainWindow(HWND window) { mainWindow_ = window; }

    // Runs the message loop until Terminate.
    void Run();
    void Terminate();
    // Handles every message waiting, then returns.
    void ProcessMessages();
    // The box for a failure that nothing handled: caption the title, error icon, one OK.
    void ShowException(const std::string& text);

  private:
    void Dispatch(MSG& message);

    std::wstring title_;
    std::wstring helpFile_;
    HWND mainWindow_ = nullptr;
    bool terminated_ = false;
};

extern TApplication Application;

}  // namespace corvane::ui
