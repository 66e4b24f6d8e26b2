// On POSIX the terminal's bytes go into the log as they are.
#include "LogCodePage.h"

namespace corvane::cli {

std::string CommentInLogCodePage(const std::string& argument) {
    return argument;
}

}  // namespace corvane::cli
