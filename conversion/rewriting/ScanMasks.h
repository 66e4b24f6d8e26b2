// The bytes that the record scan stops at, found sixty-four places at a time: with AVX2 or SSE2
// where the processor has them, else one place after the other.
//
// Bit I of a mask stands for the place At + I. The stops are "<", ">" and the line breaks, which
// end a tag, a value's text or a line, and ":", which ends a tag's name. Two range compares find
// them: ":" to ">" (with ";" and "=" between) and LF to CR (with VT and FF between). Those few
// between end nothing and cost a second look.
//
//   bytes   <CALL:4>DL1A <MODE:2>CW <EOR>
//   stops   1    1 1     1    1 1   1   1
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "text/ProcessorFeatures.h"

#if defined(CORVANE_HAS_X86_SCANS)
#include <immintrin.h>
#endif

namespace corvane {

inline constexpr std::size_t kScanWindow = 64;

namespace scan_masks_detail {

constexpr std::array<bool, 256> MakeStops() {
    std::array<bool, 256> stops{};
    for (unsigned c = ':'; c <= '>'; ++c) {
        stops[c] = true;
    }
    for (unsigned c = '\n'; c <= '\r'; ++c) {
        stops[c] = true;
    }
    return stops;
}

inline constexpr auto kStops = MakeStops();

}  // namespace scan_masks_detail

struct PlainScanMasks {
    static std::uint64_t StopsAt(const char* at) {
        std::uint64_t stops = 0;
        for (std::size_t i = 0; i < kScanWindow; ++i) {
            stops |= std::uint64_t{scan_masks_detail::kStops[static_cast<unsigned char>(at[i])]}
                     << i;
        }
        return stops;
    }
};

#if defined(CORVANE_HAS_X86_SCANS)
// No lambda here: it would not be built for SSE2.
struct Sse2ScanMasks {
    // The bytes from Low to Low + Span: less than Span + 1 apart from Low, counting without sign.
    [[gnu::target("sse2")]] static __m128i InRange(__m128i bytes, char low, char span) {
        const __m128i above =
            _mm_subs_epu8(_mm_sub_epi8(bytes, _mm_set1_epi8(low)), _mm_set1_epi8(span));
        return _mm_cmpeq_epi8(above, _mm_setzero_si128());
    }
    [[gnu::target("sse2")]] static std::uint64_t SixteenAt(const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i stops =
            _mm_or_si128(InRange(bytes, ':', '>' - ':'), InRange(bytes, '\n', '\r' - '\n'));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
    }
    [[gnu::target("sse2"), gnu::noinline]] static std::uint64_t StopsAt(const char* at) {
        return SixteenAt(at) | SixteenAt(at + 16) << 16 | SixteenAt(at + 32) << 32 |
               SixteenAt(at + 48) << 48;
    }
};

// The same, thirty-two places at a time.
struct Avx2ScanMasks {
    // The constants of the range compares, read from memory: built in registers, each would
    // take three instructions. The empty asm hides where they lie, so that the compiler reads
    // them rather than building them.
    alignas(32) static constexpr std::array<char, 4 * 32> kRanges = [] {
        std::array<char, 4 * 32> ranges{};
        for (std::size_t i = 0; i < 32; ++i) {
            ranges[i] = ':';
            ranges[32 + i] = '>' - ':';
            ranges[64 + i] = '\n';
            ranges[96 + i] = '\r' - '\n';
        }
        return ranges;
    }();
    [[gnu::target("avx2")]] static __m256i Constant(std::size_t row) {
        const char* at = kRanges.data() + 32 * row;
        asm("" : "+r"(at));
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::target("avx2")]] static __m256i InRange(__m256i bytes, std::size_t row) {
        const __m256i above =
            _mm256_subs_epu8(_mm256_sub_epi8(bytes, Constant(row)), Constant(row + 1));
        return _mm256_cmpeq_epi8(above, _mm256_setzero_si256());
    }
    [[gnu::target("avx2")]] static std::uint64_t ThirtyTwoAt(const char* at) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i stops = _mm256_or_si256(InRange(bytes, 0), InRange(bytes, 2));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
    }
    // Out of line, as the SSE2 one: inlined, the loads of its constants would be hoisted to
    // wherever a stop is looked for, not only where the masks are.
    [[gnu::target("avx2"), gnu::noinline]] static std::uint64_t StopsAt(const char* at) {
        return ThirtyTwoAt(at) | ThirtyTwoAt(at + 32) << 32;
    }
};
#endif

// The stops of the sixty-four places last looked at, so that a record's fields, mostly short,
// are looked at once for several of them. The scan goes forward; a place before the window is
// looked at afresh.
template <typename Masks>
class TStopWindow {
  public:
    explicit TStopWindow(const char* begin) : window_(begin), stops_(Masks::StopsAt(begin)) {}

    // The stops from At on, bit 0 for At, known for at least Needed places (1 to 64) and at
    // most up to the window's end; the bits past it are clear.
    std::uint64_t From(const char* at, std::size_t needed) {
        if (static_cast<std::size_t>(at - window_) > kScanWindow - needed) {
            MoveTo(at);
        }
        return stops_ >> (at - window_);
    }
    // Whether the window holds the Needed places from At, which lies at or after the window's
    // start: past the last stop that From found, from which the window starts at the latest.
    // One compare for any Needed.
    bool Holds(const char* at, std::size_t needed) const {
        return static_cast<std::size_t>(at - window_) + needed <= kScanWindow;
    }
    // The stops from At on, where the window holds At.
    std::uint64_t Held(const char* at) const { return stops_ >> (at - window_); }
    // Looks at the places from At.
    void MoveTo(const char* at) {
        window_ = at;
        stops_ = Masks::StopsAt(at);
    }
    // The place after the last that the window knows.
    const char* End() const { return window_ + kScanWindow; }

  private:
    const char* window_;
    std::uint64_t stops_;
};

}  // namespace corvane
