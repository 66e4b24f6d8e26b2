// The text primitives, built to their exact edge rules rather than the standard library's.
#include "text/TextPrimitives.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "text/ConversionError.h"

namespace corvane {

namespace {

// Signed, so that a position of zero or below compares correctly with it; an unsigned size would
// turn a negative index into a huge one.
std::ptrdiff_t Length(std::string_view text) {
    return static_cast<std::ptrdiff_t>(text.size());
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
    if (IsDecimalDigit(c)) {
        return c - '0';
    }
    const char upper = UpperAscii(c);
    if (upper >= 'A' && upper <= 'F') {
        return upper - 'A' + 10;
    }
    return -1;
}

// The digits after a hexadecimal prefix, or nothing when the text has no such prefix.
std::optional<std::string_view> HexDigitsAfterPrefix(std::string_view text) {
    // No sign is looked for here, so "-$10" has no prefix and later fails as a decimal at the "$".
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return text.substr(prefix.size());
        }
    }
    return std::nullopt;
}

// Whole is the text as the caller gave it, blanks and prefix included, and serves only for the
// error. A prefix with nothing after it fails; "$FFFFFFFF" gives -1.
std::int32_t HexToInt(std::string_view digits, std::string_view whole) {
    if (digits.empty()) {
        throw NotAValidInteger(whole);
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            throw NotAValidInteger(whole);
        }
        value = (value << 4) | static_cast<std::uint64_t>(digit);
        // Checked after each digit, so value stays within 32 bits before the next shift and cannot
        // overflow 64, however long the text. Leading zeros cost nothing: nine digits pass when
        // the first is 0.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            throw NotAValidInteger(whole);
        }
    }
    // Up to 32 bits, taken as a signed number.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::int32_t DecimalToInt(std::string_view digits, bool negative, std::string_view whole) {
    if (digits.empty()) {
        throw NotAValidInteger(whole);
    }
    // The digits are summed as a positive number, and the negative range reaches one further:
    // "-2147483648" passes, "2147483648" fails.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : digits) {
        if (!IsDecimalDigit(c)) {
            throw NotAValidInteger(whole);
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            throw NotAValidInteger(whole);
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

// An empty pattern counts as not found, where the library's find would report a match at the
// start.
TextPosition TextPos(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) {
        return 0;
    }
    const auto found = text.find(pattern);
    return found == std::string_view::npos ? 0 : static_cast<TextPosition>(found) + 1;
}

std::string TextCopy(std::string_view text, TextPosition index, std::ptrdiff_t count) {
    // An index below 1 moves to 1 without shortening the count: index -2 and count 3 on "abcdef"
    // give "abc".
    const TextPosition start = std::max<TextPosition>(index, 1);
    if (start > Length(text) || count <= 0) {
        return {};
    }
    // The count is cut to what is left rather than added to the start, so a huge count cannot
    // overflow: from 5 in "abcdef", 6 - 4 = 2 characters remain.
    const auto available = Length(text) - (start - 1);
    return std::string(text.substr(static_cast<std::size_t>(start - 1),
                                   static_cast<std::size_t>(std::min(count, available))));
}

void TextInsert(std::string_view piece, std::string& text, TextPosition index) {
    // An index below 1 inserts in front, one past the end appends.
    const TextPosition at = std::clamp<TextPosition>(index, 1, Length(text) + 1);
    text.insert(static_cast<std::size_t>(at - 1), piece);
}

void TextDelete(std::string& text, TextPosition index, std::ptrdiff_t count) {
    // Unlike TextCopy, an index below 1 is not moved to 1: a "not found" 0 from TextPos deletes
    // nothing.
    if (index <= 0 || index > Length(text) || count <= 0) {
        return;
    }
    const auto available = Length(text) - (index - 1);
    text.erase(static_cast<std::size_t>(index - 1),
               static_cast<std::size_t>(std::min(count, available)));
}

std::strong_ordering TextCompare(std::string_view left, std::string_view right) {
    // char_traits<char> compares bytes as unsigned values.
    return left.compare(right) <=> 0;
}

// Only leading spaces are skipped: " 12" gives 12, while "12 " fails at its last character.
std::int32_t TextToInt(std::string_view text) {
    // The usual case, a field length: plain digits with no hexadecimal prefix.
    if (!text.empty() && IsDecimalDigit(text.front()) &&
        !(text.size() > 1 && text[0] == '0' && UpperAscii(text[1]) == 'X')) {
        return DecimalToInt(text, false, text);
    }
    const auto firstNonBlank = text.find_first_not_of(' ');
    // A text of blanks alone leaves an empty rest, which DecimalToInt refuses.
    const std::string_view rest =
        firstNonBlank == std::string_view::npos ? std::string_view{} : text.substr(firstNonBlank);
    if (const auto hexDigits = HexDigitsAfterPrefix(rest)) {
        return HexToInt(*hexDigits, text);
    }
    if (rest.starts_with('+') || rest.starts_with('-')) {
        // One sign is taken off; a second sign or a blank after it fails as a non-digit.
        return DecimalToInt(rest.substr(1), rest.front() == '-', text);
    }
    return DecimalToInt(rest, false, text);
}

std::string IntToText(std::int64_t number) {
    return std::to_string(number);
}

// Bytes outside "a" to "z" stay as they are and the length is kept, so a position found in the
// result also holds in the source text.
std::string UpperCaseAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
    return upper;
}

}  // namespace corvane
