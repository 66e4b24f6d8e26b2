// The five rewriting steps, each searching the record as the step before left it.
#include "RecordRewriting.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "FieldOperations.h"
#include "TextPrimitives.h"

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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsDateText(std::string_view text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit);
}

// Digits with at most one ".", at least one of them a digit.
bool IsDecimalNumber(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsDigit) &&
           std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; }) &&
           std::count(text.begin(), text.end(), '.') <= 1;
}

bool PassesDateFilter(std::string_view record, const TRewriteOptions& options) {
    const auto date = ReadField(record, "<QSO_DATE:");
    return date && IsDateText(*date) && TextCompare(*date, options.StartDateText) >= 0 &&
           TextCompare(*date, options.EndDateText) <= 0;
}

// "14.08500" gives "14 085": whole megahertz, a blank, three kilohertz digits.
std::string FrequencyText(std::string_view frequency) {
    const auto dot = frequency.find('.');
    std::string megahertz(frequency.substr(0, dot));
    std::string kilohertz(dot == std::string_view::npos ? std::string_view{}
                                                        : frequency.substr(dot + 1, 3));
    kilohertz.resize(3, '0');
    return (megahertz.empty() ? "0" : megahertz) + " " + kilohertz;
}

void AddFrequencyComment(std::string& record, const TRewriteOptions& options) {
    const auto frequency = ReadField(record, "<FREQ:");
    std::string comment;
    if (frequency && IsDecimalNumber(*frequency)) {
        comment = "Freq=" + FrequencyText(*frequency) + "KHz";
        if (options.CommentText != kNoComment) {
            comment += " " + options.CommentText;
        }
    } else if (options.CommentText != kNoComment) {
        comment = options.CommentText;
    } else {
        return;
    }
    InsertBeforeEor(record, ComposeField("<COMMENT:", comment), false);
}

void AddBand(std::string& record) {
    if (FindTag(record, "BAND:") != 0) {
        return;
    }
    const TextPosition frequencyText = FindTag(record, "FREQ=");
    if (frequencyText == 0) {
        return;
    }
    std::string megahertz = TextCopy(record, frequencyText + 5, 4);
    megahertz = TextCopy(megahertz, 1, TextPos(" ", megahertz) - 1);
    const auto row = std::find_if(kBandTable.begin(), kBandTable.end(),
                                  [&](const TBandRow& r) { return r.Megahertz == megahertz; });
    if (row != kBandTable.end()) {
        InsertBeforeEor(record, row->Field, true);
    }
}

void MoveNameAndQthToNotes(std::string& record) {
    std::string notes;
    if (const auto name = TakeField(record, "<NAME:")) {
        notes = *name + ",";
    }
    if (const auto qth = TakeField(record, "<QTH:")) {
        notes = (notes.empty() ? "," : notes) + *qth;
    }
    if (!notes.empty()) {
        InsertBeforeEor(record, ComposeField("<NOTES:", notes) + " ", true);
    }
}

// Drops the first blank of every pair of blanks, so each run of blanks becomes one.
void ShrinkBlankRuns(std::string& text) {
    const auto end =
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; });
    text.erase(end, text.end());
}

void MergeComments(std::string& record) {
    std::string merged;
    const bool hasComments = TakeEveryField(record, "<COMMENT:", [&](std::string_view comment) {
        merged += ' ';
        merged += comment;
    });
    if (!hasComments) {
        return;
    }
    merged.erase(0, 1);
    ShrinkBlankRuns(merged);
    InsertBeforeEor(record, ComposeField("<COMMENT:", merged), true);
}

}  // namespace

bool RewriteRecord(std::string& record, const TRewriteOptions& options) {
    if (options.UseDateFilter && !PassesDateFilter(record, options)) {
        return false;
    }
    AddFrequencyComment(record, options);
    AddBand(record);
    MoveNameAndQthToNotes(record);
    MergeComments(record);
    return true;
}

}  // namespace corvane
