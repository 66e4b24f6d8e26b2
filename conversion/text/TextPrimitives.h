// The few text operations the conversion needs beyond the standard library's.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// Bytes compared as unsigned values, the shorter of two texts that start alike the lesser.
std::strong_ordering TextCompare(std::string_view left, std::string_view right);
std::string IntToText(std::int64_t number);

// Folds "a" to "z" to capitals and leaves every other byte as it is.
inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Where the blanks and tabs from From on end in Text: its size when only they follow.
inline std::size_t PastBlanks(std::string_view text, std::size_t from) {
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) {
        ++from;
    }
    return std::min(from, text.size());
}

}  // namespace corvane
