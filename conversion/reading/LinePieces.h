// The source's lines as record assembly takes them, read from the window a piece at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "reading/LineBreak.h"
#include "reading/SourceWindow.h"

namespace corvane {

struct TLinePiece {
    std::string_view Text;  // valid until the window reads more
    LineBreak Break;        // None where the piece ends before its line does, or at the input's end
    std::size_t Size;       // the bytes of the source it takes: its text and its break
};

// The piece of a line at At: its text up to the line's break, and that break. Where an end
// marker stands on the line, the piece ends no later than the blanks and tabs after the marker
// and the one character that follows them: record assembly ends a record at its first marker
// and needs no more of the line, however long it is. A line longer than a block with neither
// comes in pieces without a break, cut where no tag nor marker is (mostly before a "<"). Reads
// more as needed, keeping the bytes from At on. Nothing at the end of the input.
std::optional<TLinePiece> NextLinePiece(SourceWindow& window, std::int64_t at);

}  // namespace corvane
