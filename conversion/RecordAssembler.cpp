// Record assembly: a small scanner over tags, values and end markers.
#include "RecordAssembler.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "AdifTag.h"
#include "NearbyByte.h"

namespace corvane {

namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

void RecordAssembler::AddLine(std::string_view line, LineBreak lineBreak) {
    // Within a line all text stays, so it is appended in whole spans: up to each end marker,
    // and what is left at the end of the line. A place I in the line lies at
    // record_.size() + I - spanStart in the record.
    std::size_t spanStart = 0;
    std::size_t i = 0;
    std::size_t open = FindNearby(line, 0, '<');  // the first "<" at or after i
    while (i < line.size()) {
        if (valueOwed_ > 0) {
            const auto taken = static_cast<std::size_t>(
                std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(line.size() - i)));
            valueOwed_ -= static_cast<std::int64_t>(taken);
            i += taken;
            if (open < i) {  // inside the value
                layout_.WellFormed = false;
                open = FindNearby(line, i, '<');
            }
            continue;
        }
        if (open == std::string_view::npos) {
            break;
        }
        i = open;
        if (const auto tag = AdifTagAt(line, i)) {
            AddField(*tag, record_.size() + i - spanStart);
            i += tag->Size;
            // A value that ends on this line is passed over at once, with the "<" after it.
            const std::size_t rest = line.size() - i;
            if (tag->ValueLength <= static_cast<std::int64_t>(rest)) {
                const std::size_t valueEnd = i + static_cast<std::size_t>(tag->ValueLength);
                open = FindNearby(line, i, '<');
                if (open < valueEnd) {  // inside the value
                    layout_.WellFormed = false;
                    open = FindNearby(line, valueEnd, '<');
                }
                i = valueEnd;
                continue;
            }
            valueOwed_ = tag->ValueLength;
        } else if (IsEndOfRecordAt(line, i)) {
            layout_.Marker = record_.size() + i - spanStart;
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
            layout_.WellFormed = false;
            ++i;
        }
        open = FindNearby(line, i, '<');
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
        layout_.WellFormed = false;
        onRecord_(record_, layout_);
    }
    StartRecord();
}

void RecordAssembler::AddField(const TAdifTag& tag, std::size_t begin) {
    // A length beyond an int is one the rewriting must look at for itself.
    if (!layout_.WellFormed || tag.ValueLength > INT_MAX) {
        layout_.WellFormed = false;
        return;
    }
    const std::size_t valueBegin = begin + tag.Size;
    layout_.WellFormed = layout_.AddField(tag.Name, begin, valueBegin,
                                          valueBegin + static_cast<std::size_t>(tag.ValueLength));
}

void RecordAssembler::CompleteRecord() {
    onRecord_(record_, layout_);
    StartRecord();
}

void RecordAssembler::StartRecord() {
    record_.clear();
    layout_.ClearFields();
    layout_.WellFormed = true;
    valueOwed_ = 0;
}

}  // namespace corvane
