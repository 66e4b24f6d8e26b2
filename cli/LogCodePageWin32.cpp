// On Windows the comment is written in the ANSI code page, like the rest of the log.
#include <windows.h>

#include <algorithm>
#include <string_view>

#include "CommandLine.h"
#include "LogCodePage.h"
#include "platform/WindowsText.h"
#include "text/Utf8.h"

namespace corvane::cli {

namespace {

// Whether the ANSI code page writes Character as itself, not as "?" or a look-alike.
bool IsInAnsiCodePage(std::string_view character) {
    const std::wstring wide = WideFromUtf8(std::string(character));
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
    return size > 0 && usedDefault == FALSE;
}

}  // namespace

std::string CommentInLogCodePage(const std::string& argument) {
    // A UTF-8 code page holds every character, and takes no question of a default one.
    if (GetACP() != CP_UTF8) {
        for (std::size_t at = 0; at < argument.size();) {
            // The argument comes from the system's UTF-16, so it is valid UTF-8. Were it not,
            // its rest would count as one character.
            const std::size_t end = std::min(Utf8CharactersEnd(argument, at, 1), argument.size());
            const std::string_view character(argument.data() + at, end - at);
            if (!IsInAnsiCodePage(character)) {
                throw UsageError("the comment holds \"" + std::string(character) +
                                 "\", which the ANSI code page " + std::to_string(GetACP()) +
                                 " of this Windows cannot write");
            }
            at = end;
        }
    }
    return TextInCodePage(WideFromUtf8(argument), CP_ACP);
}

}  // namespace corvane::cli
