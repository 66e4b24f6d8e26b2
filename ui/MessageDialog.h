// The modal message dialog: caption "Error" or "Information", its icon and one OK button.
#pragma once

#include <windows.h>

#include <string>

namespace corvane::ui {

enum class TMessageKind { Error, Information };

// Shows Text (UTF-8; a line feed starts a new line) and returns when the user closed the box.
void ShowMessageDialog(HWND owner, TMessageKind kind, const std::string& text);

}  // namespace corvane::ui
