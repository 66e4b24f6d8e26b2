// The fields the rewriting reads, told apart by their names.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// The fields the rewriting reads; every other one is Other.
enum class TFieldKind : std::uint8_t { QsoDate, Freq, Name, Qth, Comment, Other };

namespace field_kind_detail {

// A field name to compare with in one step: names of up to 8 characters are read as one word,
// the letters folded to lower case and every other character compared as it is.
struct TNamePattern {
    std::uint64_t Folded;    // the name in lower case, its first character in the lowest byte
    std::uint64_t CaseBits;  // 0x20 in the bytes of letters
};

consteval TNamePattern NamePattern(std::string_view capitals) {
    if (capitals.size() > sizeof(std::uint64_t)) {
        throw "a name pattern holds at most 8 characters";
    }
    TNamePattern pattern{0, 0};
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        const bool isLetter = capitals[i] >= 'A' && capitals[i] <= 'Z';
        const std::uint64_t caseBit = isLetter ? 0x20 : 0;
        pattern.Folded |= (static_cast<std::uint64_t>(capitals[i]) | caseBit) << (8 * i);
        pattern.CaseBits |= caseBit << (8 * i);
    }
    return pattern;
}

// Name has as many characters as the pattern's name.
template <std::size_t Size>
bool HasName(std::string_view name, const TNamePattern& pattern) {
    static_assert(std::endian::native == std::endian::little, "byte order of the name word");
    std::uint64_t word = 0;
    std::memcpy(&word, name.data(), Size);
    return (word | pattern.CaseBits) == pattern.Folded;
}

}  // namespace field_kind_detail

// The kind of a field by its name, in any case.
inline TFieldKind KindOf(std::string_view name) {
    using namespace field_kind_detail;
    // The size picks the one or two names to compare with; the sizes met most often first.
    const std::size_t size = name.size();
    if (size == 8) {
        return HasName<8>(name, NamePattern("QSO_DATE")) ? TFieldKind::QsoDate : TFieldKind::Other;
    }
    if (size == 4) {
        if (HasName<4>(name, NamePattern("FREQ"))) {
            return TFieldKind::Freq;
        }
        return HasName<4>(name, NamePattern("NAME")) ? TFieldKind::Name : TFieldKind::Other;
    }
    if (size == 7) {
        return HasName<7>(name, NamePattern("COMMENT")) ? TFieldKind::Comment : TFieldKind::Other;
    }
    if (size == 3) {
        return HasName<3>(name, NamePattern("QTH")) ? TFieldKind::Qth : TFieldKind::Other;
    }
    return TFieldKind::Other;
}

}  // namespace corvane
