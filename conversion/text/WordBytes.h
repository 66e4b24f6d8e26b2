// Looking at eight characters at once in a 64-bit word, where no vector unit is at hand.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane {

static_assert(std::endian::native == std::endian::little, "the first character is the low byte");

// The eight characters from At as one word.
inline std::uint64_t LoadWord(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The bytes of Word that equal Byte, each marked by its high bit; exact, no carry between bytes.
inline std::uint64_t EqualBytes(std::uint64_t word, unsigned char byte) {
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = kLowBits << 7;
    const std::uint64_t difference = word ^ (kLowBits * byte);
    return ~(((difference & ~kHighBits) + ~kHighBits) | difference) & kHighBits;
}

// The case bit (0x20) of each byte of Word that is a capital letter, "A" to "Z"; no other bit.
inline std::uint64_t CapitalCaseBits(std::uint64_t word) {
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = kLowBits << 7;
    // Each byte without its high bit, raised so that its high bit tells whether it is at least
    // "A", and whether it is past "Z": no sum carries into the next byte.
    const std::uint64_t ascii = word & ~kHighBits;
    const std::uint64_t fromA = ascii + kLowBits * (0x80 - 'A');
    const std::uint64_t pastZ = ascii + kLowBits * (0x80 - 'Z' - 1);
    return (fromA & ~pastZ & ~word & kHighBits) >> 2;
}

}  // namespace corvane
