// Field text: the digit pairs of two-digit lengths.
#include "rewriting/FieldText.h"

#include <cstring>

namespace corvane {

namespace {

// "00" to "99": a length of two digits is written as one pair.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

std::string ComposeField(std::string_view tag, std::string_view value) {
    TextBuffer field;
    {
        TextCursor out(field);
        AppendField(out, tag, value);
    }
    return std::string(field.View());
}

void WriteTwoDigits(char* at, std::size_t length) {
    std::memcpy(at, &kDigitPairs[2 * length], 2);
}

}  // namespace corvane
