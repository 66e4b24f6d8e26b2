// Writing a field: its tag with the value's length, then the value.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

#include "text/TextBuffer.h"

namespace corvane {

// Writes Length, 10 to 99, as its two digits at At.
void WriteTwoDigits(char* at, std::size_t length);

// Appends Tag, Length and ">": the start of a field whose value of Length characters follows.
// Tag is the field's opening, "<NAME:". Out is a TextCursor or a TextRoom. Added fields mostly
// hold fewer than a hundred characters: their length is written at once.
template <typename Out>
void AppendTag(Out& out, std::string_view tag, std::size_t length) {
    if (length < 100) {
        const bool twoDigits = length >= 10;
        char* at = out.Extend(tag.size() + (twoDigits ? 3 : 2));
        text_buffer_detail::CopyText(at, tag);
        at += tag.size();
        if (twoDigits) {
            WriteTwoDigits(at, length);
            at += 2;
        } else {
            *at++ = static_cast<char>('0' + length);
        }
        *at = '>';
        return;
    }
    out += tag;
    std::array<char, 24> lengthText{};
    char* const end = std::to_chars(lengthText.begin(), lengthText.end() - 1, length).ptr;
    *end = '>';
    out += std::string_view(lengthText.begin(), end + 1);
}

// Appends the field of Tag and Value.
template <typename Out>
void AppendField(Out& out, std::string_view tag, std::string_view value) {
    AppendTag(out, tag, value.size());
    out += value;
}

// The same as a string of its own.
std::string ComposeField(std::string_view tag, std::string_view value);

}  // namespace corvane
