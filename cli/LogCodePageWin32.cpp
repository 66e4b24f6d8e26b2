// On Windows the comment is written in the ANSI code page, like the rest of the log.
#include <windows.h>

#include "LogCodePage.h"
#include "platform/WindowsText.h"

namespace corvane::cli {

std::string CommentInLogCodePage(const std::string& argument) {
    return TextInCodePage(WideFromUtf8(argument), CP_ACP);
}

}  // namespace corvane::cli
