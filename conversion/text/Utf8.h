// Reading UTF-8: where a number of characters ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane {

// Where the Count characters of UTF-8 text from From end in Text, or npos where the bytes there
// are no valid UTF-8 or end first. Valid: the shortest form of a code point up to U+10FFFF that
// is no surrogate.
inline std::size_t Utf8CharactersEnd(std::string_view text, std::size_t from, std::size_t count) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto continues = [&](std::size_t at, unsigned low, unsigned high) {
        return at < text.size() && byte(at) >= low && byte(at) <= high;
    };
    std::size_t at = from;
    for (; count != 0; --count) {
        if (at >= text.size()) {
            return std::string_view::npos;
        }
        const unsigned lead = byte(at);
        // The second byte's range narrows where a wider form or a surrogate would start.
        std::size_t size = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead < 0x80) {
            size = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            size = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            size = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            size = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::string_view::npos;
        }
        for (std::size_t i = 1; i < size; ++i) {
            if (!continues(at + i, i == 1 ? low : 0x80, i == 1 ? high : 0xBF)) {
                return std::string_view::npos;
            }
        }
        at += size;
    }
    return at;
}

}  // namespace corvane
