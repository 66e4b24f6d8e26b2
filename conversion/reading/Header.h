// The log's header: every line up to and including the first that holds "<EOH>", in any case,
// where no "<EOR>" comes before that marker and it lies in the source's first megabyte.
#pragma once

#include <cstdint>

#include "platform/Files.h"
#include "reading/SourceWindow.h"

namespace corvane {

struct THeaderEnd {
    std::int64_t RecordsStart;  // the offset where the records start
    std::int64_t RecordsLine;   // the number of the source's line where that offset lies
};

// Copies the header to Output, each line ended with CR LF, from a window that has read nothing
// yet. Where the header's last line holds a field after its first "<EOH>", the line ends with
// that marker and the records start right after it. A log whose first "<EOR>" comes before any
// "<EOH>", or that has neither, has no header; nor has one whose "<EOH>" lies past its first
// megabyte. The source is read once: the search holds no more than that megabyte.
THeaderEnd CopyHeader(SourceWindow& window, OutputFile& output);

}  // namespace corvane
