// The rules of the rewriting steps: date range, frequency text, band table, notes, merge.
#include "RewriteRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FieldOperations.h"
#include "TextPrimitives.h"
#include "WordBytes.h"

namespace corvane {

namespace {

constexpr std::string_view kNoComment = " ";

struct TBandRow {
    std::string_view Megahertz;
    std::string_view Field;
};

constexpr std::array<TBandRow, 10> kBandTable = {{
    {"1", "<BAND:4>160M "},
    {"3", "<BAND:3>80M "},
    {"7", "<BAND:3>40M "},
    {"10", "<BAND:3>30M "},
    {"14", "<BAND:3>20M "},
    {"18", "<BAND:3>17M "},
    {"21", "<BAND:3>15M "},
    {"24", "<BAND:3>12M "},
    {"28", "<BAND:3>10M "},
    {"29", "<BAND:3>10M "},
}};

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

// Where the "." of a decimal number stands (its size when it has none), or nothing when Text is
// not one: digits with at most one ".", at least one of them a digit.
std::optional<std::size_t> DecimalPoint(std::string_view text) {
    std::size_t point = text.size();
    bool hasDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            hasDigit = true;
        } else if (text[i] != '.' || point != text.size()) {
            return std::nullopt;
        } else {
            point = i;
        }
    }
    return hasDigit ? std::optional(point) : std::nullopt;
}

std::string_view WithoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// "14.08500" gives "Freq=14 085KHz": whole megahertz, a blank, three kilohertz digits. It is
// written in one piece: it is added to nearly every record.
void AppendFrequencyText(TextBuffer& out, std::string_view frequency, std::size_t point) {
    constexpr std::string_view kBefore = "Freq=";
    constexpr std::string_view kAfter = "KHz";
    constexpr std::size_t kKilohertzDigits = 3;
    const std::string_view megahertz = point == 0 ? "0" : frequency.substr(0, point);
    const std::string_view kilohertz =
        point == frequency.size() ? std::string_view{} : frequency.substr(point + 1);
    char* at = out.Extend(kBefore.size() + megahertz.size() + 1 + kKilohertzDigits + kAfter.size());
    at = std::copy(kBefore.begin(), kBefore.end(), at);
    at = std::copy(megahertz.begin(), megahertz.end(), at);
    *at++ = ' ';
    for (std::size_t i = 0; i < kKilohertzDigits; ++i) {
        *at++ = i < kilohertz.size() ? kilohertz[i] : '0';
    }
    std::copy(kAfter.begin(), kAfter.end(), at);
}

// The first of two blanks side by side in [Begin, End), or End.
char* FirstBlankPair(char* begin, char* end) {
    char* at = begin;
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
        char* const last = end - kBlock - 1;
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
void ShrinkBlankRuns(TextBuffer& text, std::size_t from) {
    char* const begin = text.Data();
    char* const end = begin + text.Size();
    // Most comments have no run at all: then nothing moves.
    char* const firstRun = FirstBlankPair(begin + from, end);
    text.CutTo(static_cast<std::size_t>(std::unique(firstRun, end, BothBlank) - begin));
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

bool AppendFrequencyComment(TextBuffer& out, std::optional<std::string_view> frequency,
                            const TRewriteOptions& options) {
    const bool hasComment = options.CommentText != kNoComment;
    // Blanks around the number, such as one that a length counts, are not part of it.
    const std::optional<std::string_view> number =
        frequency ? std::optional(WithoutBlanksAround(*frequency)) : std::nullopt;
    if (const auto point = number ? DecimalPoint(*number) : std::nullopt) {
        AppendFrequencyText(out, *number, *point);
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
    // The part before the first blank; none without a blank. Four places are looked at one by
    // one: a call to find them costs more.
    const std::string_view firstFour = afterFrequencyText.substr(0, 4);
    const auto blank = std::find(firstFour.begin(), firstFour.end(), ' ');
    const std::string_view megahertz =
        blank == firstFour.end() ? std::string_view{} : std::string_view(firstFour.begin(), blank);
    const auto row = std::find_if(kBandTable.begin(), kBandTable.end(),
                                  [&](const TBandRow& r) { return r.Megahertz == megahertz; });
    if (row == kBandTable.end()) {
        return std::nullopt;
    }
    return row->Field;
}

void AppendNotesField(TextBuffer& out, std::optional<std::string_view> name,
                      std::optional<std::string_view> qth) {
    if (!name && !qth) {
        return;
    }
    // name, / name,qth / ,qth
    const std::size_t length = (name ? name->size() : 0) + 1 + (qth ? qth->size() : 0);
    AppendTag(out, "<NOTES:", length);
    out += name.value_or("");
    out += ',';
    out += qth.value_or("");
    out += ' ';
}

std::string_view MergedCommentValue(TextBuffer& joined) {
    // The blank in front of the first comment goes.
    ShrinkBlankRuns(joined, 1);
    return joined.View().substr(1);
}

void AppendMergedCommentField(TextBuffer& out, TextBuffer& joined) {
    AppendField(out, "<COMMENT:", MergedCommentValue(joined));
}

}  // namespace corvane
