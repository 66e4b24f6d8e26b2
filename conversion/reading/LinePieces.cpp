// Finding a line's end or its first end marker, searching each byte once however the blocks
// fall.
#include "reading/LinePieces.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "adif/AdifTag.h"
#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

namespace {

// The first CR, LF or "<" from From on that may start an end marker: one with ">" four places
// after it, or too near the end to tell. Other "<" are passed many at a time: on a line that holds
// a whole record they are its tags.
std::size_t FindBreakOrMarker(std::string_view bytes, std::size_t from) {
    const char* const begin = bytes.data();
    const char* at = begin + std::min(from, bytes.size());
    const char* const end = begin + bytes.size();
    constexpr std::ptrdiff_t kClose = kEndOfRecord.size() - 1;  // from the "<" to the ">"
#if defined(__SSE2__)
    for (; end - at >= 16 + kClose; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i closes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kClose));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('\r')),
                                      _mm_cmpeq_epi8(here, _mm_set1_epi8('\n'))),
                         _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8('<')),
                                       _mm_cmpeq_epi8(closes, _mm_set1_epi8('>'))));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0) {
            return static_cast<std::size_t>(at - begin) +
                   static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#else
    for (; end - at >= 8 + kClose; at += 8) {
        const std::uint64_t here = LoadWord(at);
        const std::uint64_t found =
            EqualBytes(here, '\r') | EqualBytes(here, '\n') |
            (EqualBytes(here, '<') & EqualBytes(LoadWord(at + kClose), '>'));
        if (found != 0) {
            return static_cast<std::size_t>(at - begin) +
                   static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
#endif
    for (; at != end; ++at) {
        if (*at == '\r' || *at == '\n' ||
            (*at == '<' && (end - at <= kClose || at[kClose] == '>'))) {
            return static_cast<std::size_t>(at - begin);
        }
    }
    return std::string_view::npos;
}

// A line is handed on in parts once this many bytes of it are at hand without its end, or a
// block's worth where blocks are larger: the window then never holds a long line whole.
constexpr std::size_t kLeastLinePart = 64;

// Where the text of the bytes starts that a part of their line must reach: past the rest of an
// end marker that a line break cut (">", "R>", "OR>" or "EOR>" in any case) and the blanks after
// it, which stay with that marker's QSO only where the line ends after them; else 0. The blanks
// are passed from BlanksSearched on, where a look at fewer of the same bytes left them, so that
// a long run of them is read once.
std::size_t TextAfterMarkerRest(std::string_view bytes, std::size_t& blanksSearched) {
    for (std::size_t rest = 1; rest < kEndOfRecord.size() && rest <= bytes.size(); ++rest) {
        if (IsEndOfRecordPart(bytes.substr(0, rest), kEndOfRecord.size() - rest)) {
            blanksSearched = PastBlanks(bytes, std::max(rest, blanksSearched));
            return blanksSearched;
        }
    }
    return 0;
}

// Where the line whose first Bytes are at hand, with no break nor marker among them, is cut to
// hand on its first part; nothing while it is short, or where no place keeps every tag whole.
// The cut goes before the last "<", so that the next part starts with it: no tag nor marker is
// cut, and the walk over the fields goes on from there as over the whole line. Without a "<"
// after the first text, the part is all of the bytes, unless a tag that they do not hold whole
// starts that text. BlanksSearched: as for TextAfterMarkerRest.
std::optional<std::size_t> LinePartEnd(std::string_view bytes, std::size_t blockSize,
                                       std::size_t& blanksSearched) {
    if (bytes.size() < std::max(blockSize, kLeastLinePart)) {
        return std::nullopt;
    }
    const std::size_t text = TextAfterMarkerRest(bytes, blanksSearched);
    if (text == bytes.size()) {
        return std::nullopt;
    }
    const std::size_t lastOpen = bytes.rfind('<');
    if (lastOpen > text && lastOpen != std::string_view::npos) {
        return lastOpen;
    }
    if (lastOpen == text && !AdifTagAt(bytes, text)) {
        return std::nullopt;
    }
    return bytes.size();
}

}  // namespace

std::optional<TLinePiece> NextLinePiece(SourceWindow& window, std::int64_t at) {
    // Searched is where the search goes on after reading more: everything before it is text,
    // and blanks after a marker there are passed up to BlanksSearched.
    std::size_t searched = 0;
    std::size_t blanksSearched = 0;
    std::size_t restBlanksSearched = 0;  // the same for those after a cut marker's rest
    for (;; window.ReadMore(at)) {
        const std::string_view bytes = window.From(at);
        const bool ended = window.Ended();
        if (bytes.empty() && ended) {
            return std::nullopt;
        }
        for (std::size_t stop = FindBreakOrMarker(bytes, searched);;
             stop = FindBreakOrMarker(bytes, stop + 1)) {
            if (stop == std::string_view::npos) {
                if (!ended) {
                    if (const auto partEnd =
                            LinePartEnd(bytes, window.BlockSize(), restBlanksSearched)) {
                        return TLinePiece{bytes.substr(0, *partEnd), LineBreak::None, *partEnd};
                    }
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
