// The ADIF tag "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>" and the end marker "<EOR>", as record
// assembly and the one-pass rewriting recognise them.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "text/NearbyByte.h"
#include "text/TextPrimitives.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

struct TAdifTag {
    std::string_view Name;
    std::size_t Size;          // characters from "<" to ">", both included
    std::int64_t ValueLength;  // lengths beyond any record's size are cut to kLongestValue
};

// Lengths longer than any record can hold all mean "the rest of the input".
inline constexpr std::int64_t kLongestValue = std::int64_t{1} << 53;

namespace adif_tag_detail {

constexpr std::array<bool, 256> MakeNameCharacters() {
    std::array<bool, 256> table{};
    table.fill(true);
    table[':'] = table['<'] = table['>'] = false;
    return table;
}

inline constexpr auto kNameCharacters = MakeNameCharacters();

inline bool IsNameCharacter(char c) {
    return kNameCharacters[static_cast<unsigned char>(c)];
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past the name characters from P on: the first ":", "<" or ">", or End.
inline const char* SkipName(const char* p, const char* end) {
#if defined(__SSE2__)
    // Names are short: sixteen places at once nearly always reach the ":".
    if (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(':')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(stops));
        if (found != 0) {
            return p + std::countr_zero(found);
        }
        p += 16;
    }
#endif
    while (p != end && IsNameCharacter(*p)) {
        ++p;
    }
    return p;
}

// The number the digits from P on write, P moved past them; lengths beyond any record's size
// are cut to kLongestValue.
inline std::int64_t ReadLength(const char*& p, const char* end) {
    std::int64_t length = 0;
    // Fifteen digits stay below kLongestValue; only longer lengths need the cut.
    for (const char* const uncut = p + std::min<std::ptrdiff_t>(end - p, 15);
         p != uncut && IsDigit(*p); ++p) {
        length = length * 10 + (*p - '0');
    }
    while (p != end && IsDigit(*p)) {
        length = std::min(length * 10 + (*p++ - '0'), kLongestValue);
    }
    return length;
}

// The value of a digit character; above 9 for any other character.
inline unsigned DigitValue(char c) {
    return static_cast<unsigned>(c - '0');
}

}  // namespace adif_tag_detail

// A length of one or two digits and the ">" after it, as most tags end: the length and the
// characters it takes, ">" included.
struct TShortLength {
    unsigned Length;
    std::size_t Size;
};

// The short length at P, if one stands there; three characters from P must be readable.
inline std::optional<TShortLength> ShortLengthAt(const char* p) {
    using adif_tag_detail::DigitValue;
    if (DigitValue(p[0]) > 9) {
        return std::nullopt;
    }
    if (p[1] == '>') {
        return TShortLength{DigitValue(p[0]), 2};
    }
    if (DigitValue(p[1]) <= 9 && p[2] == '>') {
        return TShortLength{DigitValue(p[0]) * 10 + DigitValue(p[1]), 3};
    }
    return std::nullopt;
}

// The tag standing whole in Text at At (a "<"): a name of characters other than ":", "<" and
// ">", a ":", digits, optionally ":" and a type of such characters, then ">". Defined here to
// be inlined into the scanners: it runs for every "<" of every record.
[[gnu::always_inline]] inline std::optional<TAdifTag> AdifTagAt(std::string_view text,
                                                                std::size_t at) {
    using namespace adif_tag_detail;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + at + 1;
    const auto skipName = [&] {
        const char* const start = p;
        p = SkipName(p, end);
        return p != start;
    };
    const char* const nameBegin = p;
    if (!skipName() || p == end || *p != ':') {
        return std::nullopt;
    }
    const std::string_view name(nameBegin, static_cast<std::size_t>(p - nameBegin));
    const char* const digits = ++p;
    // Most tags end in one or two digits and ">": those are read at once.
    if (end - p >= 3) {
        if (const auto shortLength = ShortLengthAt(p)) {
            return TAdifTag{name, static_cast<std::size_t>(p + shortLength->Size - (begin + at)),
                            shortLength->Length};
        }
    }
    const std::int64_t length = ReadLength(p, end);
    if (p == digits || p == end) {
        return std::nullopt;
    }
    if (*p == ':' && (++p, !skipName() || p == end)) {
        return std::nullopt;
    }
    if (*p != '>') {
        return std::nullopt;
    }
    return TAdifTag{name, static_cast<std::size_t>(p + 1 - (begin + at)), length};
}

inline constexpr std::string_view kEndOfRecord = "<EOR>";

// Whether the end marker "<EOR>", in any case, stands in Text at At.
inline bool IsEndOfRecordAt(std::string_view text, std::size_t at) {
    if (at > text.size() || text.size() - at < kEndOfRecord.size()) {
        return false;
    }
    // After the "<", "EOR>" as one word with the letters' case bit set: only "E" and "e" give
    // "e", and so on, so the compare is exact. It runs at every "<" of a record read line by line.
    static_assert(std::endian::native == std::endian::little,
                  "the first character is the low byte");
    constexpr std::uint32_t kLetterCaseBits = 0x00'20'20'20;
    constexpr std::uint32_t kLowerRest = 0x3E'72'6F'65;  // "eor>"
    std::uint32_t rest = 0;
    std::memcpy(&rest, text.data() + at + 1, sizeof rest);
    return text[at] == '<' && (rest | kLetterCaseBits) == kLowerRest;
}

// Whether Text is the part of the end marker from its character From on, or the start of that
// part, letters in any case: what is left of a marker that a line break cuts.
inline bool IsEndOfRecordPart(std::string_view text, std::size_t from) {
    const std::string_view part = kEndOfRecord.substr(from);
    return text.size() <= part.size() &&
           std::equal(text.begin(), text.end(), part.begin(),
                      [](char c, char capital) { return UpperAscii(c) == capital; });
}

// The first end marker in Text that starts at From or after it and before End, or npos. Any
// other "<" there is text: the search goes from one "<" to the next, mostly a few places on.
inline std::size_t FindEndOfRecordBefore(std::string_view text, std::size_t from, std::size_t end) {
#if defined(__SSE2__)
    // Mostly the places are a tag and a short value: their "<" are found with one compare.
    if (from < end && end - from <= 16 && from <= text.size() && text.size() - from >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        auto opens =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')))) &
            ((1U << (end - from)) - 1);
        for (; opens != 0; opens &= opens - 1) {
            const std::size_t open = from + static_cast<std::size_t>(std::countr_zero(opens));
            if (IsEndOfRecordAt(text, open)) {
                return open;
            }
        }
        return std::string_view::npos;
    }
#endif
    for (std::size_t open = FindNearby(text, from, '<'); open < end;
         open = FindNearby(text, open + 1, '<')) {
        if (IsEndOfRecordAt(text, open)) {
            return open;
        }
    }
    return std::string_view::npos;
}

}  // namespace corvane
