// Record assembly: a small scanner over tags, values and end markers.
#include "RecordAssembler.h"

#include <algorithm>
#include <optional>

#include "AdifTag.h"
#include "TextPrimitives.h"

namespace corvane {

namespace {

constexpr std::string_view kEndOfRecord = "<EOR>";

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsEndOfRecordAt(std::string_view line, std::size_t from) {
    if (line.size() - from < kEndOfRecord.size()) {
        return false;
    }
    return std::equal(kEndOfRecord.begin(), kEndOfRecord.end(),
                      line.begin() + static_cast<std::ptrdiff_t>(from),
                      [](char tagChar, char c) { return tagChar == UpperAscii(c); });
}

}  // namespace

void RecordAssembler::AddLine(std::string_view line, LineBreak lineBreak) {
    // Within a line all text stays, so it is appended in whole spans: up to each end marker,
    // and what is left at the end of the line.
    std::size_t spanStart = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        if (valueOwed_ > 0) {
            const auto taken = static_cast<std::size_t>(
                std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(line.size() - i)));
            valueOwed_ -= static_cast<std::int64_t>(taken);
            i += taken;
            continue;
        }
        i = std::min(line.find('<', i), line.size());
        if (i == line.size()) {
            break;
        }
        if (const auto tag = AdifTagAt(line, i)) {
            valueOwed_ = tag->ValueLength;
            i += tag->Size;
        } else if (IsEndOfRecordAt(line, i)) {
            i += kEndOfRecord.size();
            const bool restIsBlank = IsBlank(line.substr(i));
            if (restIsBlank) {
                i = line.size();
            }
            record_.append(line.substr(spanStart, i - spanStart));
            spanStart = i;
            CompleteRecord();
            if (restIsBlank) {
                return;
            }
        } else {
            ++i;
        }
    }
    record_.append(line.substr(spanStart));
    if (valueOwed_ > 0) {
        const std::string_view breakText = LineBreakText(lineBreak);
        const auto kept = static_cast<std::size_t>(
            std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(breakText.size())));
        record_.append(breakText.substr(0, kept));
        valueOwed_ -= static_cast<std::int64_t>(kept);
    }
}

void RecordAssembler::Finish() {
    // Blanks and tabs after the last end marker are no record.
    if (!IsBlank(record_)) {
        CompleteRecord();
    }
    record_.clear();
    valueOwed_ = 0;
}

void RecordAssembler::CompleteRecord() {
    onRecord_(record_);
    record_.clear();
    valueOwed_ = 0;
}

}  // namespace corvane
