// The bytes that the record scan stops at, found sixty-four places at a time: with AVX2 or SSE2
// where the processor has them, else one place after the other.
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

// Bit I of a mask stands for the place At + I. Stops are the bytes that end a name, a length or a
// value's text: "<", ">", ":" and "=" with ";" between them, and CR and LF with the two control
// bytes between them; the few of those that end nothing cost a second look.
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
    [[gnu::target("sse2")]] static std::uint64_t StopsAt(const char* at) {
        return SixteenAt(at) | SixteenAt(at + 16) << 16 | SixteenAt(at + 32) << 32 |
               SixteenAt(at + 48) << 48;
    }
};

// The same, thirty-two places at a time.
struct Avx2ScanMasks {
    // C in every place. The empty asm hides the value from the compiler, which then keeps it
    // or reads it back where it is used: knowing it, it would build it again at every use, in
    // three instructions.
    [[gnu::target("avx2")]] static __m256i Repeated(char c) {
        __m256i bytes = _mm256_set1_epi8(c);
        asm("" : "+x"(bytes));
        return bytes;
    }
    [[gnu::target("avx2")]] static __m256i InRange(__m256i bytes, char low, char span) {
        const __m256i above =
            _mm256_subs_epu8(_mm256_sub_epi8(bytes, Repeated(low)), Repeated(span));
        return _mm256_cmpeq_epi8(above, _mm256_setzero_si256());
    }
    [[gnu::target("avx2")]] static std::uint64_t ThirtyTwoAt(const char* at) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i stops =
            _mm256_or_si256(InRange(bytes, ':', '>' - ':'), InRange(bytes, '\n', '\r' - '\n'));
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(stops));
    }
    [[gnu::target("avx2")]] static std::uint64_t StopsAt(const char* at) {
        return ThirtyTwoAt(at) | ThirtyTwoAt(at + 32) << 32;
    }
};
#endif

// The stops of the sixty-four places last looked at, so that a record's fields, mostly short,
// are looked at once for several of them. The scan goes forward; a place before the window would
// be looked at afresh.
template <typename Masks>
class TStopWindow {
  public:
    explicit TStopWindow(const char* begin) : window_(begin), stops_(Masks::StopsAt(begin)) {}

    // The stops from At on, bit 0 for At, known for at least Needed places (1 to 64) and at
    // most up to the window's end; the bits past it are clear.
    std::uint64_t From(const char* at, std::size_t needed) {
        const auto offset = static_cast<std::size_t>(at - window_);
        if (offset > kScanWindow - needed) {
            window_ = at;
            stops_ = Masks::StopsAt(at);
            return stops_;
        }
        return stops_ >> offset;
    }
    // The place after the last that the window knows.
    const char* End() const { return window_ + kScanWindow; }

  private:
    const char* window_;
    std::uint64_t stops_;
};

}  // namespace corvane
