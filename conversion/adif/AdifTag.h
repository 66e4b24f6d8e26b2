// The ADIF tag and the end marker "<EOR>": the one grammar that every reader of a record follows.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "text/TextPrimitives.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane {

// A tag is "<", a name, ":", a length, optionally ":" and a data type, then ">". The name and
// the length hold no ":", "<" or ">"; the name is not empty. The data type is any text without
// "<" or ">", also empty: "<MODE:3:>", "<QSO_DATE:8:D>" and "<X:1:S:4>" are tags.
struct TAdifTag {
    std::string_view Name;
    std::string_view LengthText;  // as written, "" included
    std::size_t Size;             // characters from "<" to ">", both included
    // The value's length: none where the length text is not plain digits or writes more than
    // 2147483647. Such a field has no value: the next field is looked for right after its ">".
    std::optional<std::int32_t> Length;

    std::size_t ValueSize() const { return static_cast<std::size_t>(Length.value_or(0)); }
};

namespace adif_tag_detail {

constexpr std::array<bool, 256> MakeNameCharacters() {
    std::array<bool, 256> table{};
    table.fill(true);
    table[':'] = table['<'] = table['>'] = false;
    return table;
}

inline constexpr auto kNameCharacters = MakeNameCharacters();

// Past the characters of a name or a length from P on: the first ":", "<" or ">", or End.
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
    while (p != end && kNameCharacters[static_cast<unsigned char>(*p)]) {
        ++p;
    }
    return p;
}

// Past the data type from P on: the first "<" or ">", or End.
inline const char* SkipType(const char* p, const char* end) {
    while (p != end && *p != '<' && *p != '>') {
        ++p;
    }
    return p;
}

// The value of a digit character; above 9 for any other character.
inline unsigned DigitValue(char c) {
    return static_cast<unsigned>(c - '0');
}

// The number that Text writes in plain digits, if it is one of at most 2147483647.
inline std::optional<std::int32_t> LengthOf(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t length = 0;
    for (const char c : text) {
        if (DigitValue(c) > 9) {
            return std::nullopt;
        }
        length = length * 10 + DigitValue(c);
        if (length > INT_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(length);
}

}  // namespace adif_tag_detail

// The first "<" at or after From that may open a tag or an end marker: one with a name
// character after it. Any other "<" is text: in "<<:<CALL:" only the last "<" is found.
inline std::size_t FindOpening(std::string_view text, std::size_t from) {
    using adif_tag_detail::kNameCharacters;
    const char* const p = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    // Mostly the next "<" stands within sixteen places, right after a short value. Farther on,
    // memchr passes a long value faster than these compares.
    while (from <= size && size - from > 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from + 1));
        const __m128i noName = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('<')),
                                                         _mm_cmpeq_epi8(next, _mm_set1_epi8('>'))),
                                            _mm_cmpeq_epi8(next, _mm_set1_epi8(':')));
        const auto opens = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_andnot_si128(noName, _mm_cmpeq_epi8(here, _mm_set1_epi8('<')))));
        if (opens != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(opens));
        }
        const void* const open = std::memchr(p + from + 16, '<', size - from - 16);
        if (open == nullptr) {
            return std::string_view::npos;
        }
        from = static_cast<std::size_t>(static_cast<const char*>(open) - p);
    }
#endif
    for (; from < size && size - from > 1; ++from) {
        if (p[from] == '<' && kNameCharacters[static_cast<unsigned char>(p[from + 1])]) {
            return from;
        }
    }
    return std::string_view::npos;
}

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

// The tag standing whole in Text at At (a "<"). Inline: it runs for every "<" that a record
// read step by step holds.
[[gnu::always_inline]] inline std::optional<TAdifTag> AdifTagAt(std::string_view text,
                                                                std::size_t at) {
    using namespace adif_tag_detail;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* const name = begin + at + 1;
    // Mostly a "<" that opens no tag is followed by another "<", a ">" or a ":".
    if (name == end || !kNameCharacters[static_cast<unsigned char>(*name)]) {
        return std::nullopt;
    }
    const char* const colon = SkipName(name, end);
    if (colon == end || *colon != ':') {
        return std::nullopt;
    }
    const char* const digits = colon + 1;
    const auto tagOf = [&](const char* lengthEnd, const char* gt,
                           std::optional<std::int32_t> length) {
        return TAdifTag{std::string_view(name, static_cast<std::size_t>(colon - name)),
                        std::string_view(digits, static_cast<std::size_t>(lengthEnd - digits)),
                        static_cast<std::size_t>(gt + 1 - (begin + at)), length};
    };
    // Most tags end in one or two digits and ">": those are read at once.
    if (end - digits >= 3) {
        if (const auto shortLength = ShortLengthAt(digits)) {
            const char* const gt = digits + shortLength->Size - 1;
            return tagOf(gt, gt, static_cast<std::int32_t>(shortLength->Length));
        }
    }
    const char* const lengthEnd = SkipName(digits, end);
    if (lengthEnd == end || *lengthEnd == '<') {
        return std::nullopt;
    }
    const char* const gt = *lengthEnd == ':' ? SkipType(lengthEnd + 1, end) : lengthEnd;
    if (gt == end || *gt != '>') {
        return std::nullopt;
    }
    return tagOf(lengthEnd, gt,
                 LengthOf(std::string_view(digits, static_cast<std::size_t>(lengthEnd - digits))));
}

// Whether Text holds the start of a field tag: a "<", a name, a ":". What follows a log's last
// QSO is one more QSO only where it does.
inline bool HoldsFieldTagStart(std::string_view text) {
    for (std::size_t open = text.find('<'); open != std::string_view::npos;
         open = text.find('<', open + 1)) {
        const char* const name = text.data() + open + 1;
        const char* const end = text.data() + text.size();
        const char* const colon = adif_tag_detail::SkipName(name, end);
        if (colon != name && colon != end && *colon == ':') {
            return true;
        }
    }
    return false;
}

inline constexpr std::string_view kEndOfRecord = "<EOR>";

// Whether the five characters at At are Marker ("<EOR>" or "<EOH>"), letters in any case.
inline bool IsMarkerAt(std::string_view text, std::size_t at, std::string_view marker) {
    if (at > text.size() || text.size() - at < marker.size()) {
        return false;
    }
    // After the "<", the rest as one word with the letters' case bit set: only "E" and "e" give
    // "e", and so on, so the compare is exact. It runs at every "<" of a record read step by step.
    static_assert(std::endian::native == std::endian::little,
                  "the first character is the low byte");
    constexpr std::uint32_t kLetterCaseBits = 0x00'20'20'20;
    std::uint32_t rest = 0;
    std::uint32_t wanted = 0;
    std::memcpy(&rest, text.data() + at + 1, sizeof rest);
    std::memcpy(&wanted, marker.data() + 1, sizeof wanted);
    return text[at] == '<' && (rest | kLetterCaseBits) == (wanted | kLetterCaseBits);
}

// Whether the end marker "<EOR>", in any case, stands in Text at At.
inline bool IsEndOfRecordAt(std::string_view text, std::size_t at) {
    return IsMarkerAt(text, at, kEndOfRecord);
}

// Whether Text is the part of the end marker from its character From on, or the start of that
// part, letters in any case: what is left of a marker that a line break cuts.
inline bool IsEndOfRecordPart(std::string_view text, std::size_t from) {
    if (from > kEndOfRecord.size() || text.size() > kEndOfRecord.size() - from) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (UpperAscii(text[i]) != kEndOfRecord[from + i]) {
            return false;
        }
    }
    return true;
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
    for (std::size_t open = FindOpening(text, from); open < end;
         open = FindOpening(text, open + 1)) {
        if (IsEndOfRecordAt(text, open)) {
            return open;
        }
    }
    return std::string_view::npos;
}

// The first end marker in Text from From on, or npos.
inline std::size_t FindEndOfRecord(std::string_view text, std::size_t from) {
    return FindEndOfRecordBefore(text, from, text.size());
}

}  // namespace corvane
