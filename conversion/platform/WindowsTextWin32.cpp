// Conversions between UTF-16 and the narrow encodings the program uses on Windows.
#include <windows.h>

#include "platform/WindowsText.h"

namespace corvane {

std::wstring WideFromUtf8(std::string_view utf8) {
    // The conversion call fails on a zero length, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // Without a buffer the call only measures; the explicit size keeps a terminating null out: a
    // two-byte "é" gives 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string TextInCodePage(std::wstring_view text, unsigned codePage) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    // The last two arguments must be null for CP_UTF8; elsewhere, characters the code page lacks
    // become similar or default ones.
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

}  // namespace corvane
