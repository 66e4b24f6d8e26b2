// Recognising one ADIF tag; called for every "<" of every record, so kept lean.
#include "AdifTag.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr std::array<bool, 256> MakeNameCharacters() {
    std::array<bool, 256> table{};
    table.fill(true);
    table[':'] = table['<'] = table['>'] = false;
    return table;
}

constexpr auto kNameCharacters = MakeNameCharacters();

bool IsNameCharacter(char c) {
    return kNameCharacters[static_cast<unsigned char>(c)];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<TAdifTag> AdifTagAt(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    while (i < text.size() && IsNameCharacter(text[i])) {
        ++i;
    }
    const std::string_view name = text.substr(at + 1, i - at - 1);
    if (name.empty() || i == text.size() || text[i] != ':') {
        return std::nullopt;
    }
    const std::size_t digits = ++i;
    std::int64_t length = 0;
    while (i < text.size() && IsDigit(text[i])) {
        length = std::min(length * 10 + (text[i++] - '0'), kLongestValue);
    }
    if (i == digits || i == text.size()) {
        return std::nullopt;
    }
    if (text[i] == ':') {
        const std::size_t type = ++i;
        while (i < text.size() && IsNameCharacter(text[i])) {
            ++i;
        }
        if (i == type || i == text.size()) {
            return std::nullopt;
        }
    }
    if (text[i] != '>') {
        return std::nullopt;
    }
    return TAdifTag{name, i + 1 - at, length};
}

}  // namespace corvane
