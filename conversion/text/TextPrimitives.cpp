// The text operations: byte order and decimal numbers.
#include "text/TextPrimitives.h"

namespace corvane {

std::strong_ordering TextCompare(std::string_view left, std::string_view right) {
    // char_traits<char> compares bytes as unsigned values.
    return left.compare(right) <=> 0;
}

std::string IntToText(std::int64_t number) {
    return std::to_string(number);
}

}  // namespace corvane
