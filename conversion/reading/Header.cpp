// Finding the header's end, then copying its lines as they come: a header line of any length
// takes no more memory than a block.
#include "reading/Header.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "adif/AdifTag.h"
#include "text/FindAnyOf.h"

namespace corvane {

namespace {

constexpr std::string_view kHeaderEnd = "<EOH>";
constexpr std::string_view kLineEnd = "\r\n";

// A header ends within the source's first megabyte: a real one is a few lines long. Past it,
// the log has no header, and the search has held no more than this.
constexpr std::int64_t kLongestHeader = std::int64_t{1} << 20;

// The offset of the first "<EOH>" (any case) where it comes before the first "<EOR>" and within
// the first megabyte: a header holds no QSO. The bytes from the source's start stay held, so
// that the source is read once, from a pipe too.
std::optional<std::int64_t> FindHeaderEnd(SourceWindow& window) {
    // Every "<" before Searched starts neither marker.
    for (std::size_t searched = 0;; window.ReadMore(0)) {
        const std::string_view bytes = window.From(0);
        for (std::size_t open = bytes.find('<', searched);; open = bytes.find('<', open + 1)) {
            if (open == std::string_view::npos) {
                searched = bytes.size();
                break;
            }
            // A marker may begin in the last bytes at hand.
            if (bytes.size() - open < kHeaderEnd.size() && !window.Ended()) {
                searched = open;
                break;
            }
            if (static_cast<std::int64_t>(open) >= kLongestHeader) {
                return std::nullopt;
            }
            if (IsMarkerAt(bytes, open, kHeaderEnd)) {
                return static_cast<std::int64_t>(open);
            }
            if (IsEndOfRecordAt(bytes, open)) {
                return std::nullopt;
            }
        }
        if (window.Ended() || static_cast<std::int64_t>(searched) >= kLongestHeader) {
            return std::nullopt;
        }
    }
}

// Writes the bytes from At up to the first line break, Limit or the end of the input, whichever
// comes first, and gives where it stopped.
std::int64_t CopyUntil(SourceWindow& window, std::int64_t at, std::int64_t limit,
                       OutputFile& output) {
    for (;;) {
        std::string_view bytes = window.From(at);
        bytes = bytes.substr(0, static_cast<std::size_t>(
                                    std::min(static_cast<std::int64_t>(bytes.size()), limit - at)));
        const std::size_t stop = std::min(FindAnyOf(bytes, 0, '\r', '\n', '\n'), bytes.size());
        output.Write(bytes.substr(0, stop));
        at += static_cast<std::int64_t>(stop);
        if (stop < bytes.size() || at == limit || !window.ReadMore(at)) {
            return at;
        }
    }
}

// The first line break or "<" at or after At, or the end of the input; keeps the bytes from At
// on.
std::int64_t FindLineBreakOrTag(SourceWindow& window, std::int64_t at) {
    for (std::int64_t searched = at;;) {
        const std::size_t found = FindAnyOf(window.From(searched), 0, '\r', '\n', '<');
        if (found != std::string_view::npos) {
            return searched + static_cast<std::int64_t>(found);
        }
        searched = window.End();
        if (!window.ReadMore(at)) {
            return searched;
        }
    }
}

// Where the line break at At ends: a CR with the LF after it is one break.
std::int64_t PastLineBreak(SourceWindow& window, std::int64_t at) {
    if (window.From(at).size() == 1) {
        window.ReadMore(at);
    }
    const std::string_view bytes = window.From(at);
    return at + (bytes.size() >= 2 && bytes[0] == '\r' && bytes[1] == '\n' ? 2 : 1);
}

}  // namespace

THeaderEnd CopyHeader(SourceWindow& window, OutputFile& output) {
    const std::optional<std::int64_t> marker = FindHeaderEnd(window);
    if (!marker) {
        return {0, 1};
    }
    const std::int64_t markerEnd = *marker + static_cast<std::int64_t>(kHeaderEnd.size());
    std::int64_t lines = 1;
    std::int64_t at = 0;
    // The lines before the marker's own end in line breaks before it.
    for (std::int64_t stop; (stop = CopyUntil(window, at, markerEnd, output)) < markerEnd;
         ++lines) {
        output.Write(kLineEnd);
        if (window.From(stop).empty()) {
            return {stop, lines};  // the source was cut short since the marker was found
        }
        at = PastLineBreak(window, stop);
    }
    const std::int64_t rest = FindLineBreakOrTag(window, markerEnd);
    const bool fieldFollows = rest != window.End() && window.From(rest).front() == '<';
    if (!fieldFollows) {
        CopyUntil(window, markerEnd, rest, output);
    }
    output.Write(kLineEnd);
    if (fieldFollows) {
        return {markerEnd, lines};
    }
    if (rest == window.End()) {
        return {rest, lines};
    }
    return {PastLineBreak(window, rest), lines + 1};
}

}  // namespace corvane
