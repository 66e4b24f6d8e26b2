// Byte-string primitives with 1-based positions; their edge rules decide where fields land.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

// A 1-based position in a text; 0 means "not found".
using TextPosition = std::ptrdiff_t;

TextPosition TextPos(std::string_view pattern, std::string_view text);
std::string TextCopy(std::string_view text, TextPosition index, std::ptrdiff_t count);
void TextInsert(std::string_view piece, std::string& text, TextPosition index);
void TextDelete(std::string& text, TextPosition index, std::ptrdiff_t count);
std::strong_ordering TextCompare(std::string_view left, std::string_view right);
// Fails with ConversionError "'%s' is not a valid integer value".
std::int32_t TextToInt(std::string_view text);
std::string IntToText(std::int64_t number);
std::string UpperCaseAscii(std::string_view text);

inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace corvane
