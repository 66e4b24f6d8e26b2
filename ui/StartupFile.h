// The log that the program was started with: a drop on its icon, "Open with", "Send to".
#pragma once

#include <optional>
#include <string>

namespace corvane::ui {

// The full path of the first name after the program's own on CommandLine (split as Windows
// splits it), or nothing when there is none.
std::optional<std::wstring> SourceFileFromCommandLine(const wchar_t* commandLine);

}  // namespace corvane::ui
