// The fields the rewriting reads, told apart by their names in any case.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvane {

// The fields the rewriting reads; every other one is Other.
enum class TFieldKind : std::uint8_t { QsoDate, Freq, Band, Name, Qth, Comment, Other };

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

// Whether the Size characters at Name spell the pattern's name. Where the name has 3 or 7
// characters, its pattern holds the tag's ":" after it, so that the compare reads one word.
template <std::size_t Size>
bool HasName(const char* name, const TNamePattern& pattern) {
    static_assert(std::endian::native == std::endian::little, "byte order of the name word");
    std::uint64_t word = 0;
    std::memcpy(&word, name, Size);
    return (word | pattern.CaseBits) == pattern.Folded;
}

}  // namespace field_kind_detail

// The kind of a field by its name, in any case. Name is a tag's: a ":" follows it.
inline TFieldKind KindOf(std::string_view name) {
    using namespace field_kind_detail;
    // The size picks the one or two names to compare with; the sizes met most often first.
    const std::size_t size = name.size();
    if (size == 8) {
        return HasName<8>(name.data(), NamePattern("QSO_DATE")) ? TFieldKind::QsoDate
                                                                : TFieldKind::Other;
    }
    if (size == 4) {
        if (HasName<4>(name.data(), NamePattern("FREQ"))) {
            return TFieldKind::Freq;
        }
        if (HasName<4>(name.data(), NamePattern("NAME"))) {
            return TFieldKind::Name;
        }
        return HasName<4>(name.data(), NamePattern("BAND")) ? TFieldKind::Band : TFieldKind::Other;
    }
    if (size == 7) {
        return HasName<8>(name.data(), NamePattern("COMMENT:")) ? TFieldKind::Comment
                                                                : TFieldKind::Other;
    }
    if (size == 3) {
        return HasName<4>(name.data(), NamePattern("QTH:")) ? TFieldKind::Qth : TFieldKind::Other;
    }
    return TFieldKind::Other;
}

}  // namespace corvane
