// The date filter, one word compare a record: it runs for every QSO of a filtered run.
#include "rewriting/DateFilter.h"

#include <cstdint>

#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

namespace corvane {

namespace {

constexpr std::size_t kDateSize = 8;

// Whether the eight characters of Word are all digits: each is 0x30 to 0x3F, and adding 6 to
// it, which carries into no other, leaves it so.
bool AreDigits(std::uint64_t word) {
    constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
    constexpr std::uint64_t kDigitHalves = 0x3030303030303030;
    constexpr std::uint64_t kSixes = 0x0606060606060606;
    return (word & kHighHalves) == kDigitHalves && ((word + kSixes) & kHighHalves) == kDigitHalves;
}

// Eight characters as one number that sorts as the text does, byte by byte.
std::uint64_t SortingWord(std::uint64_t word) {
    return __builtin_bswap64(word);
}

}  // namespace

bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options) {
    if (!date || date->size() != kDateSize) {
        return false;
    }
    const std::uint64_t word = LoadWord(date->data());
    if (!AreDigits(word)) {
        return false;
    }
    const std::string_view start = options.StartDateText;
    const std::string_view end = options.EndDateText;
    if (start.size() != kDateSize || end.size() != kDateSize) {
        return TextCompare(*date, start) >= 0 && TextCompare(*date, end) <= 0;
    }
    const std::uint64_t value = SortingWord(word);
    return value >= SortingWord(LoadWord(start.data())) &&
           value <= SortingWord(LoadWord(end.data()));
}

}  // namespace corvane
