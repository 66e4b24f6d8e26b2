// The number of lines of a source, for a progress bar that counts lines.
#pragma once

#include <cstdint>

#include "platform/Files.h"

namespace corvane {

// The source's lines from where it stands: a line ends at every LF and every CR not followed by
// LF, text after the last break is one more line, and a byte 26 ends the input.
std::int64_t CountLines(SourceFile& source);

}  // namespace corvane
