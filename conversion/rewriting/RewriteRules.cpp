// The rules of the rewriting steps: date range, frequency text, band table, notes, merge.
#include "rewriting/RewriteRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "rewriting/FieldOperations.h"
#include "text/TextPrimitives.h"
#include "text/WordBytes.h"

namespace corvane {

namespace {

constexpr std::string_view kNoComment = " ";

// The megahertz part is compared as the whole number its one or two digits write: "07" is not
// the 7 of the table.
struct TBandRow {
    unsigned Megahertz;
    std::string_view Field;
};

constexpr std::array<TBandRow, 10> kBandTable = {{
    {1, "<BAND:4>160M "},
    {3, "<BAND:3>80M "},
    {7, "<BAND:3>40M "},
    {10, "<BAND:3>30M "},
    {14, "<BAND:3>20M "},
    {18, "<BAND:3>17M "},
    {21, "<BAND:3>15M "},
    {24, "<BAND:3>12M "},
    {28, "<BAND:3>10M "},
    {29, "<BAND:3>10M "},
}};

// The table by megahertz, looked up at once for every record; no field for the rest.
constexpr std::size_t kMegahertzLimit = 100;
constexpr std::array<std::string_view, kMegahertzLimit> MakeBandByMegahertz() {
    std::array<std::string_view, kMegahertzLimit> fields{};
    for (const TBandRow& row : kBandTable) {
        fields[row.Megahertz] = row.Field;
    }
    return fields;
}
constexpr auto kBandByMegahertz = MakeBandByMegahertz();

// The BAND field for a whole number of megahertz, if the table has one.
std::optional<std::string_view> BandOfMegahertz(std::size_t megahertz) {
    if (megahertz >= kMegahertzLimit || kBandByMegahertz[megahertz].empty()) {
        return std::nullopt;
    }
    return kBandByMegahertz[megahertz];
}

bool BothBlank(char a, char b) {
    return a == ' ' && b == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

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
// one word: a digit is a byte whose low seven bits are from 0x30 to 0x39 and whose high bit is
// clear; adding to the low seven bits carries into no other byte.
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

// The BAND field for the megahertz part that the band step reads, one or two digits as a number.
std::optional<std::string_view> BandOfPart(std::string_view part) {
    const auto digit = [&](std::size_t i) { return static_cast<unsigned>(part[i]) - '0'; };
    if (part.empty() || part.size() > 2 || digit(0) > 9 ||
        (part.size() == 2 && (digit(1) > 9 || digit(0) == 0))) {
        return std::nullopt;
    }
    return BandOfMegahertz(part.size() == 1 ? digit(0) : digit(0) * 10 + digit(1));
}

// The first of two blanks side by side in [Begin, End), or End.
const char* FirstBlankPair(const char* begin, const char* end) {
    const char* at = begin;
#if defined(__SSE2__)
    // Sixteen places at a time, each with the place after it, where there is room for that;
    // the last sixteen in one block that ends at End, overlapping places already looked at.
    const auto pairsAt = [](const char* block) {
        const __m128i blank = _mm_set1_epi8(' ');
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 1));
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(here, blank), _mm_cmpeq_epi8(next, blank))));
    };
    constexpr std::ptrdiff_t kBlock = 16;
    if (end - at > kBlock) {
        for (; end - at > kBlock; at += kBlock) {
            if (const unsigned pairs = pairsAt(at); pairs != 0) {
                return at + std::countr_zero(pairs);
            }
        }
        const char* const last = end - kBlock - 1;
        const unsigned pairs = pairsAt(last);
        return pairs == 0 ? end : last + std::countr_zero(pairs);
    }
#endif
    // Every pair lies whole in one of the eight-character windows that start seven apart.
    for (; end - at >= 8; at += 7) {
        const std::uint64_t blanks = EqualBytes(LoadWord(at), ' ');
        if ((blanks & (blanks >> 8)) != 0) {
            return std::adjacent_find(at, at + 8, BothBlank);
        }
    }
    return std::adjacent_find(at, end, BothBlank);
}

// Drops the first blank of every pair of blanks from From on, so each run of blanks becomes one.
void ShrinkBlankRuns(TextCursor& text, std::size_t from) {
    char* const begin = text.Data();
    const char* const end = begin + text.Size();
    // Most comments have no run at all: then nothing moves. Else the text between runs moves
    // piece by piece.
    char* kept = begin + (FirstBlankPair(begin + from, end) - begin);
    for (const char* at = kept; at != end;) {
        *kept++ = ' ';
        at = std::find_if(at, end, [](char c) { return c != ' '; });
        const char* const nextRun = FirstBlankPair(at, end);
        std::memmove(kept, at, static_cast<std::size_t>(nextRun - at));
        kept += nextRun - at;
        at = nextRun;
    }
    text.CutTo(static_cast<std::size_t>(kept - begin));
}

}  // namespace

bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options) {
    if (!date || date->size() != kDateSize) {
        return false;
    }
    // Read and compared as one word each: the filter runs for every record.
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

std::optional<TFrequency> ReadFrequency(std::optional<std::string_view> value) {
    // Blanks around the number, such as one that a length counts, are not part of it.
    return value ? FrequencyOf(WithoutBlanksAround(*value)) : std::nullopt;
}

void AppendFrequencyText(TextCursor& out, const TFrequency& frequency) {
    constexpr std::string_view kBefore = "Freq=";
    constexpr std::string_view kAfter = "KHz";
    char* at = out.Extend(frequency.TextSize());
    std::memcpy(at, kBefore.data(), kBefore.size());
    at += kBefore.size();
    text_buffer_detail::CopyText(at, frequency.Megahertz);
    at += frequency.Megahertz.size();
    *at++ = ' ';
    std::memcpy(at, frequency.Kilohertz.data(), frequency.Kilohertz.size());
    std::memcpy(at + frequency.Kilohertz.size(), kAfter.data(), kAfter.size());
}

bool AppendFrequencyComment(TextCursor& out, std::optional<std::string_view> frequency,
                            const TRewriteOptions& options) {
    const bool hasComment = options.CommentText != kNoComment;
    if (const auto read = ReadFrequency(frequency)) {
        AppendFrequencyText(out, *read);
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

std::optional<std::string_view> BandField(std::string_view afterFrequencyText) {
    // The part before the first blank among four places: none without a blank. Looked at one
    // by one: a call to find them costs more.
    const std::size_t places = std::min<std::size_t>(afterFrequencyText.size(), 4);
    std::size_t blank = 0;
    while (blank < places && afterFrequencyText[blank] != ' ') {
        ++blank;
    }
    return blank == places ? std::nullopt : BandOfPart(afterFrequencyText.substr(0, blank));
}

std::optional<std::string_view> BandOfFrequency(const TFrequency& frequency) {
    // The frequency text holds the megahertz and a blank after "Freq=": within four places
    // only for up to three digits, of which the band step reads one or two. They are digits.
    const std::string_view megahertz = frequency.Megahertz;
    const auto digit = [&](std::size_t i) { return static_cast<unsigned>(megahertz[i]) - '0'; };
    std::size_t number = kMegahertzLimit;
    if (megahertz.size() == 1) {
        number = digit(0);
    } else if (megahertz.size() == 2 && digit(0) != 0) {
        number = digit(0) * 10 + digit(1);
    }
    return BandOfMegahertz(number);
}

void AppendNotesField(TextCursor& out, std::optional<std::string_view> name,
                      std::optional<std::string_view> qth) {
    if (!name && !qth) {
        return;
    }
    // name, / name,qth / ,qth
    const std::string_view nameText = name.value_or("");
    const std::string_view qthText = qth.value_or("");
    AppendTag(out, "<NOTES:", nameText.size() + 1 + qthText.size());
    char* at = out.Extend(nameText.size() + qthText.size() + 2);
    text_buffer_detail::CopyText(at, nameText);
    at += nameText.size();
    *at++ = ',';
    text_buffer_detail::CopyText(at, qthText);
    at[qthText.size()] = ' ';
}

std::string_view MergedCommentValue(TextCursor& joined) {
    // The blank in front of the first comment goes.
    ShrinkBlankRuns(joined, 1);
    return joined.View().substr(1);
}

void CloseMergedCommentField(TextCursor& out, std::size_t opening) {
    const std::size_t blank = opening + kMergedCommentOpening.size();
    ShrinkBlankRuns(out, blank + 1);
    const std::size_t length = out.Size() - blank - 1;
    if (length >= 10 && length < 100) {
        WriteTwoDigits(out.Data() + blank - 2, length);
        out.Data()[blank] = '>';
        return;
    }
    // A length of another number of digits: the field is written anew.
    const std::string value(out.View().substr(blank + 1));
    out.CutTo(opening);
    AppendField(out, "<COMMENT:", value);
}

}  // namespace corvane
