// Finding a byte that usually stands close by, without the cost of a call to memchr.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// The same as Text.find(Byte, From), but looks at the next sixteen places itself first: in
// ADIF the next "<" mostly stands right after a short value. Fewer places are looked at one by
// one, which costs less than a call.
inline std::size_t FindNearby(std::string_view text, std::size_t from, char byte) {
    constexpr std::size_t kFewPlaces = 16;
    if (from <= text.size() && text.size() - from < kFewPlaces) {
        for (; from < text.size(); ++from) {
            if (text[from] == byte) {
                return from;
            }
        }
        return std::string_view::npos;
    }
#if defined(__SSE2__)
    if (from <= text.size() && text.size() - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte))));
        if (found != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(found));
        }
        from += 16;
    }
#endif
    return text.find(byte, from);
}

}  // namespace corvane
