// On Windows the comment is written in the ANSI code page, like the rest of the log.
#include <windows.h>

#include "LogCodePage.h"
#include "WidePath.h"

namespace corvane::cli {

std::string CommentInLogCodePage(const std::string& argument) {
    const std::wstring wide = WidePath(argument);
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace corvane::cli
