// The rules of the rewriting steps: date range, frequency text, band table, notes, merge.
#include "RewriteRules.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

bool IsDateText(std::string_view text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit);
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

// "14.08500" gives "14 085": whole megahertz, a blank, three kilohertz digits.
void AppendFrequencyText(TextBuffer& out, std::string_view frequency, std::size_t point) {
    const std::string_view megahertz = frequency.substr(0, point);
    const std::string_view kilohertz =
        point == frequency.size() ? std::string_view{} : frequency.substr(point + 1, 3);
    out += megahertz.empty() ? "0" : megahertz;
    out += ' ';
    out += kilohertz;
    out.Append(3 - kilohertz.size(), '0');
}

// The first of two blanks side by side in [Begin, End), or End; looked for a word at a time.
char* FirstBlankPair(char* begin, char* end) {
    // Every pair lies whole in one of the eight-character windows that start seven apart.
    char* at = begin;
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
    return date && IsDateText(*date) && TextCompare(*date, options.StartDateText) >= 0 &&
           TextCompare(*date, options.EndDateText) <= 0;
}

bool AppendFrequencyComment(TextBuffer& out, std::optional<std::string_view> frequency,
                            const TRewriteOptions& options) {
    const bool hasComment = options.CommentText != kNoComment;
    if (const auto point = frequency ? DecimalPoint(*frequency) : std::nullopt) {
        out += "Freq=";
        AppendFrequencyText(out, *frequency, *point);
        out += "KHz";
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
