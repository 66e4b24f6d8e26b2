// The bytes that the record scan stops at, found sixteen places at a time: with SSE2 where the
// processor has it, else one place after the other.
#pragma once

#include <array>
#include <cstdint>

#include "text/ProcessorFeatures.h"

#if defined(CORVANE_HAS_X86_SCANS)
#include <emmintrin.h>
#endif

namespace corvane {

inline constexpr unsigned kScanBlock = 16;

// Bit I stands for the place At + I of the sixteen looked at. Stops are the bytes that end a
// name, a length or a value's text: "<", ">", ":" and "=" with ";" between them, and CR and LF
// with the two control bytes between them; the few of those that end nothing cost a second look.
struct TScanMasks {
    unsigned Stops;
    unsigned Opens;   // "<"
    unsigned Blanks;  // blanks and tabs
};

namespace scan_masks_detail {

// Bit 0: a stop; bit 1: "<"; bit 2: a blank or tab.
constexpr std::array<std::uint8_t, 256> MakeByteKinds() {
    std::array<std::uint8_t, 256> kinds{};
    for (unsigned c = ':'; c <= '>'; ++c) {
        kinds[c] = 1;
    }
    for (unsigned c = '\n'; c <= '\r'; ++c) {
        kinds[c] = 1;
    }
    kinds['<'] = 3;
    kinds[' '] = kinds['\t'] = 4;
    return kinds;
}

inline constexpr auto kByteKinds = MakeByteKinds();

}  // namespace scan_masks_detail

struct PlainScanMasks {
    static unsigned StopsAt(const char* at) { return At(at).Stops; }
    static TScanMasks At(const char* at) {
        TScanMasks masks{0, 0, 0};
        for (unsigned i = 0; i < kScanBlock; ++i) {
            const unsigned kind = scan_masks_detail::kByteKinds[static_cast<unsigned char>(at[i])];
            masks.Stops |= (kind & 1u) << i;
            masks.Opens |= ((kind >> 1) & 1u) << i;
            masks.Blanks |= (kind >> 2) << i;
        }
        return masks;
    }
};

#if defined(CORVANE_HAS_X86_SCANS)
// No lambda here: it would not be built for SSE2.
struct Sse2ScanMasks {
    [[gnu::target("sse2")]] static __m128i Load(const char* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
    // The bytes from Low to Low + Span: less than Span + 1 apart from Low, counting without sign.
    [[gnu::target("sse2")]] static __m128i InRange(__m128i bytes, char low, char span) {
        const __m128i above =
            _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8(low)), _mm_set1_epi8(span));
        return _mm_cmpeq_epi8(above, _mm_setzero_si128());
    }
    [[gnu::target("sse2")]] static __m128i Stops(__m128i bytes) {
        return _mm_or_si128(InRange(bytes, ':', '>' - ':'), InRange(bytes, '\n', '\r' - '\n'));
    }
    [[gnu::target("sse2")]] static unsigned StopsAt(const char* at) {
        return static_cast<unsigned>(_mm_movemask_epi8(Stops(Load(at))));
    }
    [[gnu::target("sse2")]] static TScanMasks At(const char* at) {
        const __m128i bytes = Load(at);
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
        return {static_cast<unsigned>(_mm_movemask_epi8(Stops(bytes))),
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')))),
                static_cast<unsigned>(_mm_movemask_epi8(blanks))};
    }
};
#endif

}  // namespace corvane
