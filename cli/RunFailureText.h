// The console's line for a source whose run failed: which file failed, what was done to it and
// why, in words.
#pragma once

#include <string>
#include <string_view>

#include "text/ConversionError.h"

namespace corvane::cli {

// "SOURCE" in quotes, then: for a file's failure "cannot write "FILE": the disk is full (I/O
// error 28)." ("it" in place of FILE when that is the source); for any other failure its text
// with the error box's ".".
std::string RunFailureText(const std::string& source, const ConversionError& error);

// "SOURCE" in quotes, then "out of memory.".
std::string OutOfMemoryText(const std::string& source);

// Text with its control characters written out: CR as \r, LF as \n, tab as \t, any other as
// \x1b and such. So a message stays one line, and a log can send no command to the terminal.
std::string OneLine(std::string_view text);

}  // namespace corvane::cli
