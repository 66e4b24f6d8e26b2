// Shrinking runs of blanks: most comments have none, and then nothing moves.
#include "rewriting/CommentMerge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/WordBytes.h"

namespace corvane {

namespace {

bool BothBlank(char a, char b) {
    return a == ' ' && b == ' ';
}

}  // namespace

namespace comment_merge_detail {

// The first of two blanks side by side in [Begin, End), or End.
const char* FirstBlankPair(const char* begin, const char* end) {
    const char* at = begin;
#if defined(__SSE2__)
    // Sixteen places at a time, each with the place after it, where there is room for that;
    // the last sixteen in one block that ends at End, overlapping places already looked at.
    const auto pairsAt = [](const char* block) {
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(here, blank), _mm_cmpeq_epi8(next, blank))));
    };
    constexpr std::ptrdiff_t kBlock = 16;
    if (end - at > kBlock) {
        for (; end - at > kBlock; at += kBlock) {
            if (const unsigned pairs = pairsAt(at); pairs != 0) {
                return at + std::countr_zero(pairs);
            }
        }
        const char* const last = end - kBlock - 1;
        const unsigned pairs = pairsAt(last);
        return pairs == 0 ? end : last + std::countr_zero(pairs);
    }
#endif
    // Every pair lies whole in one of the eight-character windows that start seven apart.
    for (; end - at >= 8; at += 7) {
        const std::uint64_t blanks = EqualBytes(LoadWord(at), ' ');
        if ((blanks & (blanks >> 8)) != 0) {
            return std::adjacent_find(at, at + 8, BothBlank);
        }
    }
    return std::adjacent_find(at, end, BothBlank);
}

// Out of line: a merged COMMENT mostly has a length of two digits.
[[gnu::noinline]] std::size_t WriteLengthMovingValue(char* text, std::size_t blank,
                                                     std::size_t length) {
    std::array<char, kMostLengthDigits> digits{};
    const char* const digitsEnd = std::to_chars(digits.begin(), digits.end(), length).ptr;
    const auto digitCount = static_cast<std::size_t>(digitsEnd - digits.begin());
    const std::size_t lengthAt = blank - 2;
    const std::size_t valueAt = lengthAt + digitCount + 1;
    std::memmove(text + valueAt, text + blank + 1, length);
    std::memcpy(text + lengthAt, digits.data(), digitCount);
    text[valueAt - 1] = '>';
    return valueAt + length;
}

}  // namespace comment_merge_detail

std::string_view MergedCommentValue(TextCursor& joined) {
    // The blank in front of the first comment goes.
    comment_merge_detail::ShrinkBlankRuns(joined, 1);
    return joined.View().substr(1);
}

}  // namespace corvane
