// Finding the first of three bytes in a long text: the library's find_first_of tests each
// character against the set with a call, tens of instructions a byte on a line of megabytes.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/WordBytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// The same as Text.find_first_of of the set {A, B, C} from From.
inline std::size_t FindAnyOf(std::string_view text, std::size_t from, char a, char b, char c) {
    const char* const begin = text.data();
    const char* at = begin + std::min(from, text.size());
    const char* const end = begin + text.size();
#if defined(__SSE2__)
    const __m128i as = _mm_set1_epi8(a);
    const __m128i bs = _mm_set1_epi8(b);
    const __m128i cs = _mm_set1_epi8(c);
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs)),
                         _mm_cmpeq_epi8(bytes, cs));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0) {
            return static_cast<std::size_t>(at - begin) +
                   static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#else
    for (; end - at >= 8; at += 8) {
        const std::uint64_t word = LoadWord(at);
        const std::uint64_t found = EqualBytes(word, static_cast<unsigned char>(a)) |
                                    EqualBytes(word, static_cast<unsigned char>(b)) |
                                    EqualBytes(word, static_cast<unsigned char>(c));
        if (found != 0) {
            return static_cast<std::size_t>(at - begin) +
                   static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    }
#endif
    for (; at != end; ++at) {
        if (*at == a || *at == b || *at == c) {
            return static_cast<std::size_t>(at - begin);
        }
    }
    return std::string_view::npos;
}

}  // namespace corvane
