// Finding a line's end or its first end marker, searching each byte once however the blocks
// fall.
#include "reading/LinePieces.h"

#include <algorithm>

#include "adif/AdifTag.h"
#include "text/FindAnyOf.h"

namespace corvane {

namespace {

// Where the blanks and tabs from At end in Bytes.
std::size_t PastBlanks(std::string_view bytes, std::size_t at) {
    return std::min(bytes.find_first_not_of(" \t", at), bytes.size());
}

}  // namespace

std::optional<TLinePiece> NextLinePiece(SourceWindow& window, std::int64_t at) {
    // Searched is where the search goes on after reading more: everything before it is text,
    // and blanks after a marker there are passed up to BlanksSearched.
    std::size_t searched = 0;
    std::size_t blanksSearched = 0;
    for (;; window.ReadMore(at)) {
        const std::string_view bytes = window.From(at);
        const bool ended = window.Ended();
        if (bytes.empty() && ended) {
            return std::nullopt;
        }
        for (std::size_t stop = FindAnyOf(bytes, searched, '\r', '\n', '<');;
             stop = FindAnyOf(bytes, stop + 1, '\r', '\n', '<')) {
            if (stop == std::string_view::npos) {
                if (!ended) {
                    searched = bytes.size();
                    break;
                }
                return TLinePiece{bytes, LineBreak::None, bytes.size()};
            }
            if (bytes[stop] == '<') {
                if (bytes.size() - stop < kEndOfRecord.size() && !ended) {
                    searched = stop;
                    break;
                }
                if (!IsEndOfRecordAt(bytes, stop)) {
                    continue;
                }
                const std::size_t rest =
                    PastBlanks(bytes, std::max(stop + kEndOfRecord.size(), blanksSearched));
                if (rest == bytes.size() && !ended) {
                    searched = stop;
                    blanksSearched = rest;
                    break;
                }
                if (rest == bytes.size() || (bytes[rest] != '\r' && bytes[rest] != '\n')) {
                    const std::size_t size = std::min(rest + 1, bytes.size());
                    return TLinePiece{bytes.substr(0, size), LineBreak::None, size};
                }
                stop = rest;
            }
            // A line break: a CR's LF may still be to come.
            if (bytes[stop] == '\r' && stop + 1 == bytes.size() && !ended) {
                searched = stop;
                break;
            }
            if (bytes[stop] == '\n') {
                return TLinePiece{bytes.substr(0, stop), LineBreak::LineFeed, stop + 1};
            }
            const bool withLineFeed = stop + 1 < bytes.size() && bytes[stop + 1] == '\n';
            return TLinePiece{
                bytes.substr(0, stop),
                withLineFeed ? LineBreak::CarriageReturnLineFeed : LineBreak::CarriageReturn,
                stop + (withLineFeed ? 2 : 1)};
        }
    }
}

}  // namespace corvane
