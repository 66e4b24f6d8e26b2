// Files dragged onto the main window, from Explorer or any other OLE drag source.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace corvane::ui {

// OLE on the calling thread for as long as the object lives; drag and drop needs it.
class OleSession {
  public:
    OleSession();
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    ~OleSession();
};

// While it lives, Window takes dropped files: each drop hands the full path of its first file
// to OnDrop, on the window's thread.
class FileDropRegistration {
  public:
    FileDropRegistration(HWND window, std::function<void(const std::wstring&)> onDrop);
    FileDropRegistration(const FileDropRegistration&) = delete;
    FileDropRegistration& operator=(const FileDropRegistration&) = delete;
    ~FileDropRegistration();

  private:
    HWND window_;
};

}  // namespace corvane::ui
