// The comment typed on the command line: its length as typed, and the bytes it takes in the log.
#pragma once

#include <string>

namespace corvane::cli {

// Windows: the UTF-8 argument in the system's ANSI code page, the code page of MixW's logs.
// Elsewhere: the argument's bytes unchanged.
std::string CommentInLogCodePage(const std::string& argument);

// The number of characters the user typed, as the window's comment box counts them. Windows:
// the UTF-16 units of the argument. Elsewhere: the code points of the UTF-8 argument.
std::size_t CommentLength(const std::string& argument);

}  // namespace corvane::cli
