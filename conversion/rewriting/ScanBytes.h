// The bytes that the one scan tells apart, one or two at a time, where a mask would cost more.
#pragma once

#include <cstdint>
#include <cstring>

namespace corvane {

namespace scan_bytes {

inline bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Where the text after the line break at At starts: a CR LF is one break. The byte after a CR
// must be readable.
inline const char* AfterLineBreak(const char* at) {
    return at + (at[0] == '\r' && at[1] == '\n' ? 2 : 1);
}

// Whether a blank and a "<" stand at At.
inline bool IsBlankAndOpen(const char* at) {
    std::uint16_t two = 0;
    std::memcpy(&two, at, sizeof two);
    return two == (' ' | '<' << 8);
}

// Whether the bytes from Begin to End hold one of 0x80 or above: part of a UTF-8 character.
[[gnu::noinline]] inline bool HoldsHighByte(const char* begin, const char* end) {
    for (; begin != end; ++begin) {
        if (static_cast<unsigned char>(*begin) >= 0x80) {
            return true;
        }
    }
    return false;
}

}  // namespace scan_bytes

}  // namespace corvane
