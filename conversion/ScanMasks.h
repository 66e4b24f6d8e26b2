// The bytes that the record scan stops at, found sixteen places at a time: with SSE2 where the
// processor has it, else one place after the other.
#pragma once

#include <array>
#include <cstdint>

#include "ProcessorFeatures.h"

#if defined(CORVANE_HAS_X86_SCANS)
#include <emmintrin.h>
#endif

namespace corvane {

// Bit I stands for the place At + I of the sixteen looked at.
struct TScanMasks {
    unsigned Opens;  // "<"
    unsigned Stops;  // "<", ">", ":", "=", CR and LF
};

inline constexpr unsigned kScanBlock = 16;

namespace scan_masks_detail {

constexpr std::array<std::uint8_t, 256> MakeByteKinds() {
    std::array<std::uint8_t, 256> kinds{};
    for (const char stop : {'<', '>', ':', '=', '\r', '\n'}) {
        kinds[static_cast<unsigned char>(stop)] = 2;
    }
    kinds['<'] = 3;
    return kinds;
}

inline constexpr auto kByteKinds = MakeByteKinds();

}  // namespace scan_masks_detail

struct PlainScanMasks {
    static TScanMasks At(const char* at) {
        unsigned opens = 0;
        unsigned stops = 0;
        for (unsigned i = 0; i < kScanBlock; ++i) {
            const unsigned kind = scan_masks_detail::kByteKinds[static_cast<unsigned char>(at[i])];
            opens |= (kind & 1u) << i;
            stops |= (kind >> 1) << i;
        }
        return {opens, stops};
    }
};

#if defined(CORVANE_HAS_X86_SCANS)
struct Sse2ScanMasks {
    [[gnu::target("sse2")]] static TScanMasks At(const char* at) {
        // No lambda here: it would not be built for SSE2.
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i opens = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'));
        const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(':'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
        const __m128i stops = _mm_or_si128(_mm_or_si128(opens, marks), breaks);
        return {static_cast<unsigned>(_mm_movemask_epi8(opens)),
                static_cast<unsigned>(_mm_movemask_epi8(stops))};
    }
};
#endif

}  // namespace corvane
