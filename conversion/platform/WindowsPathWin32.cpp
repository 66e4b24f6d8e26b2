// Long paths for the Win32 file calls.
#include <windows.h>

#include "platform/WindowsPath.h"

namespace corvane {

std::wstring WindowsPath(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) {
        return path;
    }
    // The first call's count includes the terminating null and the second's does not, so the
    // resize trims it.
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    // A share \\server\dir becomes \\?\UNC\server\dir, its two leading backslashes dropped.
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

}  // namespace corvane
