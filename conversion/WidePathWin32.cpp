// Conversion between the core's UTF-8 paths and Windows' UTF-16 ones.
#include <windows.h>

#include "WidePath.h"

namespace corvane {

// Both conversions call Windows twice, first to measure the result, then to fill a string of that
// size.
std::wstring WidePath(std::string_view utf8Path) {
    // Windows rejects a length of zero, so an empty path returns early.
    if (utf8Path.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8Path.size());
    // Given an explicit size, it counts no terminating null: the two bytes of "é" give 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8Path.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8Path(std::wstring_view widePath) {
    if (widePath.empty()) {
        return {};
    }
    const int size = static_cast<int>(widePath.size());
    // One UTF-16 unit can take three bytes: "€" gives 3.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, widePath.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, widePath.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace corvane
