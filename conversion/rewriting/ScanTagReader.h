// Reading a tag in the one scan, from the stops that the masks found.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adif/AdifTag.h"

namespace corvane {

enum class TTagRead : std::uint8_t {
    Field,    // Tag holds the field
    Marker,   // the end marker "<EOR>", any case
    Refused,  // for the step-by-step rule: no tag, a tag cut by a line break, a length no number
    Short,    // the bytes at hand end inside the tag
};

namespace scan_tag_detail {

// The stops that may stand inside a name: ";", "=", VT and FF.
inline bool MayStandInName(char c) {
    return c == ';' || c == '=' || c == '\v' || c == '\f';
}

// What a stop that ends no tag part means: the bytes' end, or a line break or "<" in the tag.
inline TTagRead Cut(const char* stop, const char* end) {
    return stop == end ? TTagRead::Short : TTagRead::Refused;
}

}  // namespace scan_tag_detail

// Reads the tag at At, whose first stop after it is Colon, as most tags are: a name, ":", one or
// two digits and ">". False for any other.
inline bool ReadShortTag(const char* at, const char* colon, const char*& valueBegin,
                         std::size_t& length) {
    using adif_tag_detail::DigitValue;
    // ":", the digits and ">" as one word: ":4>" or ":14>".
    std::uint32_t after = 0;
    std::memcpy(&after, colon, sizeof after);
    const unsigned first = DigitValue(colon[1]);
    if (first > 9 || colon == at + 1) {
        return false;
    }
    if ((after & 0xFF'00FF) == (':' | '>' << 16)) {
        length = first;
        valueBegin = colon + 3;
        return true;
    }
    if ((after & 0xFF00'00FF) == (':' | static_cast<std::uint32_t>('>') << 24) &&
        DigitValue(colon[2]) <= 9) {
        length = first * 10 + DigitValue(colon[2]);
        valueBegin = colon + 4;
        return true;
    }
    return false;
}

// The same for a tag with one or two digits and a data type of one letter, as ADIF writes it:
// ":8:D>" or ":12:S>".
inline bool ReadShortTypedTag(const char* at, const char* colon, const char*& valueBegin,
                              std::size_t& length) {
    using adif_tag_detail::DigitValue;
    const auto isLetter = [](char c) { return static_cast<unsigned>((c | 0x20) - 'a') < 26; };
    const unsigned first = DigitValue(colon[1]);
    if (*colon != ':' || first > 9 || colon == at + 1) {
        return false;
    }
    const char* type = colon + 2;
    length = first;
    if (DigitValue(*type) <= 9) {
        length = first * 10 + DigitValue(*type);
        ++type;
    }
    if (type[0] != ':' || !isLetter(type[1]) || type[2] != '>') {
        return false;
    }
    valueBegin = type + 3;
    return true;
}

// Whether the end marker stands at At, whose first stop after it is Colon: "<EOR>" in any case.
inline bool IsMarkerTag(const char* at, const char* colon) {
    return colon == at + 4 && IsMarkerAt(std::string_view(at, 5), 0, kEndOfRecord);
}

// Reads any tag at At, a "<" before End, whose first stop after it is Colon, which goes on to the
// name's ":". FindStop(P) gives the first stop at or after P, End at the latest: End holds a "<".
// The grammar is the one of adif/AdifTag.h, but a line break anywhere in the tag refuses it:
// record assembly joins the lines that such a tag stands on.
template <typename FindStop>
TTagRead ReadTag(const char* at, const char*& colon, const char* end, FindStop&& findStop,
                 const char*& valueBegin, std::size_t& length) {
    using adif_tag_detail::DigitValue;
    using scan_tag_detail::Cut;
    const char* const name = at + 1;
    while (scan_tag_detail::MayStandInName(*colon)) {
        colon = findStop(colon + 1);
    }
    if (*colon != ':' || colon == name) {
        if (*colon == '>') {
            return IsMarkerAt(std::string_view(at, 5), 0, kEndOfRecord) ? TTagRead::Marker
                                                                        : TTagRead::Refused;
        }
        return Cut(colon, end);
    }
    const char* const digits = colon + 1;
    std::uint64_t digitsValue = 0;
    const char* p = digits;
    for (; DigitValue(*p) <= 9; ++p) {
        digitsValue = digitsValue * 10 + DigitValue(*p);
        if (digitsValue > INT_MAX) {
            return TTagRead::Refused;
        }
    }
    if (p == digits || (*p != ':' && *p != '>')) {
        return p == end ? TTagRead::Short : TTagRead::Refused;
    }
    if (*p == ':') {
        // The data type runs to the ">"; a ":" may stand in it too.
        p = findStop(p + 1);
        while (*p == ':' || scan_tag_detail::MayStandInName(*p)) {
            p = findStop(p + 1);
        }
        if (*p != '>') {
            return Cut(p, end);
        }
    }
    valueBegin = p + 1;
    length = static_cast<std::size_t>(digitsValue);  // at most INT_MAX
    return TTagRead::Field;
}

}  // namespace corvane
