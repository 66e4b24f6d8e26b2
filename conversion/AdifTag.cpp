// Recognising one ADIF tag; called for every "<" of every record, so kept lean.
#include "AdifTag.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Indexed by byte value. Only the three tag delimiters are false, so blanks, line breaks and bytes
// above 127 all count as name characters.
constexpr std::array<bool, 256> MakeNameCharacters() {
    std::array<bool, 256> table{};
    table.fill(true);
    table[':'] = table['<'] = table['>'] = false;
    return table;
}

constexpr auto kNameCharacters = MakeNameCharacters();

bool IsNameCharacter(char c) {
    // Without the cast, a byte above 127 would be a negative index where char is signed.
    return kNameCharacters[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<TAdifTag> AdifTagAt(std::string_view text, std::size_t at) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + at + 1;
    const auto skipName = [&] {
        const char* const start = p;
        while (p != end && IsNameCharacter(*p)) {
            ++p;
        }
        return p != start;
    };
    const char* const nameBegin = p;
    if (!skipName() || p == end || *p != ':') {
        return std::nullopt;
    }
    const std::string_view name(nameBegin, static_cast<std::size_t>(p - nameBegin));
    const char* const digits = ++p;
    std::int64_t length = 0;
    while (p != end && IsDigit(*p)) {
        // Capping at every digit keeps the product in range: at most 2^53 goes into the next step,
        // and ten times that plus 9 still fits 64 bits.
        length = std::min(length * 10 + (*p++ - '0'), kLongestValue);
    }
    if (p == digits || p == end) {
        return std::nullopt;
    }
    // A second ":" must be followed by a non-empty type, so "<CALL:5:>" is refused while
    // "<CALL:5:S>" passes.
    if (*p == ':' && (++p, !skipName() || p == end)) {
        return std::nullopt;
    }
    if (*p != '>') {
        return std::nullopt;
    }
    return TAdifTag{name, static_cast<std::size_t>(p + 1 - (begin + at)), length};
}

}  // namespace corvane
