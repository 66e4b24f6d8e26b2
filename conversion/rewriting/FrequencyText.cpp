// Reading a FREQ value and writing its frequency text. Most values are read as one word.
#include "rewriting/FrequencyText.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/WordBytes.h"

namespace corvane {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of Text, at most eight, as one word: the first in the lowest byte, zeros after
// the last. Two overlapping reads of four, where there are four.
std::uint64_t ShortWord(std::string_view text) {
    if (text.size() < 4) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
        }
        return word;
    }
    std::uint32_t head = 0;
    std::uint32_t tail = 0;
    std::memcpy(&head, text.data(), sizeof head);
    std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
    return head | std::uint64_t{tail} << (8 * (text.size() - sizeof tail));
}

// The same as PointOfLongNumber for a number of up to eight characters, as most are, given as
// one word. A digit is a byte whose high bit is clear and whose low seven bits are 0x30 to
// 0x39. Adding to the low seven bits carries into no other byte.
std::optional<std::size_t> PointOfShortNumber(std::uint64_t word, std::size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kLowSevenBits = ~kHighBits;
    const std::uint64_t low = word & kLowSevenBits;
    const std::uint64_t atLeastZero = (low + 0x5050505050505050) & kHighBits;
    const std::uint64_t aboveNine = (low + 0x4646464646464646) & kHighBits;
    const std::uint64_t places =
        size == 8 ? kHighBits : ((std::uint64_t{1} << (8 * size)) - 1) & kHighBits;
    const std::uint64_t digits = atLeastZero & ~aboveNine & ~word & places;
    const std::uint64_t points = EqualBytes(word, '.') & places;
    if (digits == 0 || (digits | points) != places || (points & (points - 1)) != 0) {
        return std::nullopt;
    }
    return points == 0 ? size : static_cast<std::size_t>(std::countr_zero(points) / 8);
}

// Where the "." of a decimal number stands (its size when it has none), or nothing when Number
// is not one: digits with at most one ".", at least one of them a digit.
std::optional<std::size_t> PointOfLongNumber(std::string_view number) {
    std::size_t point = number.size();
    bool hasDigit = false;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (IsDigit(number[i])) {
            hasDigit = true;
        } else if (number[i] != '.' || point != number.size()) {
            return std::nullopt;
        } else {
            point = i;
        }
    }
    return hasDigit ? std::optional(point) : std::nullopt;
}

// The megahertz of Number, whose "." stands at Point (its size for none): the digits before the
// ".", "0" when there are none. The kilohertz start as "000"; the caller puts in the first three
// digits after the ".".
TFrequency FrequencyAt(std::string_view number, std::size_t point) {
    return {point == 0 ? std::string_view("0") : std::string_view(number.data(), point),
            {'0', '0', '0'}};
}

// "14.08500" is 14 megahertz and 085 kilohertz.
std::optional<TFrequency> FrequencyOf(std::string_view number) {
    if (number.size() <= sizeof(std::uint64_t)) {
        // Most are short: the kilohertz come from the same word, the zeros after its last
        // character turned into "0".
        const std::uint64_t word = ShortWord(number);
        const auto point = PointOfShortNumber(word, number.size());
        if (!point) {
            return std::nullopt;
        }
        TFrequency frequency = FrequencyAt(number, *point);
        const std::size_t firstKilohertz = *point + 1;
        const auto kilohertz = static_cast<std::uint32_t>(
            firstKilohertz < sizeof word ? word >> (8 * firstKilohertz) : 0);
        const std::uint32_t digits = kilohertz | 0x303030;
        std::memcpy(frequency.Kilohertz.data(), &digits, frequency.Kilohertz.size());
        return frequency;
    }
    const auto point = PointOfLongNumber(number);
    if (!point) {
        return std::nullopt;
    }
    TFrequency frequency = FrequencyAt(number, *point);
    for (std::size_t i = 0; i < frequency.Kilohertz.size() && *point + 1 + i < number.size(); ++i) {
        frequency.Kilohertz[i] = number[*point + 1 + i];
    }
    return frequency;
}

std::string_view WithoutBlanksAround(std::string_view text) {
    // Mostly there are none.
    if (text.empty() || (text.front() != ' ' && text.back() != ' ')) {
        return text;
    }
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::optional<TFrequency> ReadFrequency(std::optional<std::string_view> value) {
    return value ? FrequencyOf(WithoutBlanksAround(*value)) : std::nullopt;
}

bool AppendFrequencyComment(TextCursor& out, const std::optional<TFrequency>& frequency,
                            const TRewriteOptions& options) {
    const bool hasComment = options.HasComment();
    if (frequency) {
        AppendFrequencyText(out, *frequency);
        if (hasComment) {
            out += ' ';
            out += options.CommentText;
        }
        return true;
    }
    if (hasComment) {
        out += options.CommentText;
    }
    return hasComment;
}

}  // namespace corvane
