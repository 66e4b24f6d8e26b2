// Where the fields that the rewriting reads or takes out lie in a record, so that it need not
// find them again.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace corvane {

// The fields the rewriting reads; every other one is Other.
enum class TFieldKind : std::uint8_t { QsoDate, Freq, Name, Qth, Comment, Other };
inline constexpr std::size_t kKeyFieldKinds = 5;

namespace record_layout_detail {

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

}  // namespace record_layout_detail

// The kind of a field by its name, in any case.
inline TFieldKind KindOf(std::string_view name) {
    using namespace record_layout_detail;
    // The size picks the one or two names to compare with.
    switch (name.size()) {
        case 3:
            return HasName<3>(name, NamePattern("QTH")) ? TFieldKind::Qth : TFieldKind::Other;
        case 4:
            if (HasName<4>(name, NamePattern("FREQ"))) {
                return TFieldKind::Freq;
            }
            return HasName<4>(name, NamePattern("NAME")) ? TFieldKind::Name : TFieldKind::Other;
        case 7:
            return HasName<7>(name, NamePattern("COMMENT")) ? TFieldKind::Comment
                                                            : TFieldKind::Other;
        case 8:
            return HasName<8>(name, NamePattern("QSO_DATE")) ? TFieldKind::QsoDate
                                                             : TFieldKind::Other;
        default:
            return TFieldKind::Other;
    }
}

// One field "<NAME:LENGTH>value" by its kind and its offsets in the record.
struct TKeyField {
    TFieldKind Kind;
    std::size_t Begin;       // the "<"
    std::size_t ValueBegin;  // after the ">"
    std::size_t End;         // after the value

    bool operator==(const TKeyField&) const = default;
};

// Records with more fields than this are left to the step-by-step rule: no QSO has that many,
// and the layout of a huge broken record would cost more memory than it saves time.
inline constexpr std::size_t kMostLaidOutFields = 10'000;

// A record is well formed when every "<" in it starts a whole field whose value holds no "<",
// or is the one end marker "<EOR>", in any case and followed only by blanks and tabs. Only then
// are the fields and Marker (the end marker's offset) all there is to the record. A record of
// more than kMostLaidOutFields fields does not count as well formed.
struct TRecordLayout {
    bool WellFormed = false;
    // The first QSO_DATE, FREQ, NAME and QTH fields and every COMMENT field, in order: all the
    // rewriting reads or takes out. The other fields are only counted.
    std::vector<TKeyField> KeyFields;
    std::size_t FieldCount = 0;
    std::size_t Marker = 0;

    // Counts the field named Name, and lists it when it is a key field; false, and nothing
    // counted, when the record already has the most fields laid out.
    bool AddField(std::string_view name, std::size_t begin, std::size_t valueBegin,
                  std::size_t end) {
        if (FieldCount == kMostLaidOutFields) {
            return false;
        }
        ++FieldCount;
        const TFieldKind kind = KindOf(name);
        const unsigned kindBit = 1u << static_cast<unsigned>(kind);
        // Of the other key kinds only the first field counts.
        if (kind == TFieldKind::Other || (kindsListed_ & kindBit & ~kCommentBit) != 0) {
            return true;
        }
        kindsListed_ |= kindBit;
        KeyFields.push_back({kind, begin, valueBegin, end});
        return true;
    }
    void ClearFields() {
        KeyFields.clear();
        FieldCount = 0;
        kindsListed_ = 0;
    }

  private:
    static constexpr unsigned kCommentBit = 1u << static_cast<unsigned>(TFieldKind::Comment);
    unsigned kindsListed_ = 0;
};

}  // namespace corvane
