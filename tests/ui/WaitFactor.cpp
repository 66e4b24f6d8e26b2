/*
 * Turns an environment variable into one multiplier, checked by ParseWaitFactor and kept by
 * WaitFactor after its first successful call, which Scaled applies to the limits it is given.
 */
#include "WaitFactor.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace corvane::test {

int ParseWaitFactor(const char* text) {
    constexpr int kLargest = 1000;
    int factor = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, factor);
    // Parsing stops at the first character that is no digit, so "8x" leaves stop before end and is
    // refused.
    if (error != std::errc() || stop != end || factor < 1 || factor > kLargest) {
        throw std::invalid_argument(
            "CORVANE_WAIT_FACTOR must be a whole number from 1 to 1000, not '" + std::string(text) +
            "'");
    }
    return factor;
}

int WaitFactor() {
    static const int factor = [] {
        const char* text = std::getenv("CORVANE_WAIT_FACTOR");
        return text == nullptr ? 1 : ParseWaitFactor(text);
    }();
    return factor;
}

std::chrono::milliseconds Scaled(std::chrono::milliseconds limit) {
    return limit * WaitFactor();
}

}  // namespace corvane::test
