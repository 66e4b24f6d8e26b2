// On POSIX the terminal's bytes go into the log as they are.
#include "LogCodePage.h"

#include <algorithm>

namespace corvane::cli {

std::string CommentInLogCodePage(const std::string& argument) {
    return argument;
}

std::size_t CommentLength(const std::string& argument) {
    // Every byte but a UTF-8 continuation byte (10xxxxxx) starts a character.
    return static_cast<std::size_t>(std::count_if(argument.begin(), argument.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace corvane::cli
