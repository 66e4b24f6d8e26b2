// The comment typed on the command line: the bytes it takes in the log.
#pragma once

#include <string>

namespace corvane::cli {

// Windows: the UTF-8 argument in the system's ANSI code page, the code page of MixW's logs; a
// character that code page cannot write fails with UsageError. Elsewhere: the argument's bytes
// unchanged.
std::string CommentInLogCodePage(const std::string& argument);

}  // namespace corvane::cli
