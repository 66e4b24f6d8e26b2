// Record assembly: a small scanner over tags, values and end markers.
#include "RecordAssembler.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "AdifTag.h"
#include "Mends.h"
#include "NearbyByte.h"
#include "ValueCut.h"
#include "WellFormedRecord.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Whether Text holds only blanks and tabs from From on.
bool IsBlankFrom(std::string_view text, std::size_t from) {
    return text.find_first_not_of(" \t", from) == std::string_view::npos;
}

// Whether Text holds something that tells of a QSO: more than blanks, tabs and the NUL bytes
// that pad a file.
bool HoldsText(std::string_view text) {
    return text.find_first_not_of(std::string_view(" \t\0", 3)) != std::string_view::npos;
}

// Whether Text is the part of the end marker from its character From on, or the start of that
// part, letters in any case.
bool IsMarkerPart(std::string_view text, std::size_t from) {
    const std::string_view part = kEndOfRecord.substr(from);
    return text.size() <= part.size() &&
           std::equal(text.begin(), text.end(), part.begin(),
                      [](char c, char capital) { return UpperAscii(c) == capital; });
}

// How many characters of an end marker Text ends with, short of a whole one; 0 for none.
std::size_t MarkerBegunAtEnd(std::string_view text) {
    // Only the last "<" can begin one: no other character of the marker is a "<".
    const std::size_t tailStart = text.size() - std::min(text.size(), kEndOfRecord.size() - 1);
    for (std::size_t at = text.size(); at > tailStart;) {
        if (text[--at] == '<') {
            const std::size_t begun = text.size() - at;
            return IsMarkerPart(std::string_view(text.data() + at, begun), 0) ? begun : 0;
        }
    }
    return 0;
}

}  // namespace

void RecordAssembler::AddLine(std::string_view line, LineBreak lineBreak) {
    AddLineText(line, lineBreak);
    ++line_;
}

void RecordAssembler::NoteRecordLine(std::string_view line, std::size_t from) {
    if (recordLine_ == 0 && !IsBlankFrom(line, from)) {
        recordLine_ = line_;
    }
}

void RecordAssembler::AddLineText(std::string_view line, LineBreak lineBreak) {
    // Within a line all text stays, so it is appended in whole spans: up to each end marker,
    // and what is left at the end of the line. A place I in the line lies at
    // record_.size() + I - spanStart in the record.
    NoteRecordLine(line, 0);
    std::size_t spanStart = 0;
    std::size_t i = 0;
    if (markerBegun_ != 0) {
        // The lines before ended in the start of a marker, and their breaks were dropped.
        const std::size_t begun = std::exchange(markerBegun_, 0);
        const std::size_t missing = kEndOfRecord.size() - begun;
        const std::string_view start = line.substr(0, missing);
        if (IsMarkerPart(start, begun)) {
            if (start.size() < missing) {
                record_.append(line);
                markerBegun_ = begun + line.size();
                return;
            }
            onMend_(recordLine_, kMarkerJoinedMend);
            i = spanStart = EndRecord(line, 0, record_.size() - begun, missing);
            if (i == kNone) {
                return;
            }
        }
    }
    std::size_t open = FindNearby(line, i, '<');  // the first "<" at or after i
    // Passes over a value to ValueEnd, with Open the first "<" at or after its start; a marker
    // in it ends the record there. False when the rest of the line is then blank.
    const auto passValue = [&](std::size_t valueEnd) {
        i = valueEnd;
        if (open >= valueEnd) {
            return true;
        }
        const std::size_t marker = FindMarkerInValue(line, open, valueEnd);
        if (marker != kNone) {
            valueOwed_ = 0;
            i = spanStart = EndRecord(line, spanStart, record_.size() + marker - spanStart,
                                      marker + kEndOfRecord.size());
            if (i == kNone) {
                return false;
            }
        }
        open = FindNearby(line, i, '<');
        return true;
    };
    while (i < line.size()) {
        if (valueOwed_ > 0) {
            const auto taken = static_cast<std::size_t>(
                std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(line.size() - i)));
            valueOwed_ -= static_cast<std::int64_t>(taken);
            if (!passValue(i + taken)) {
                return;
            }
            continue;
        }
        if (open == kNone) {
            break;
        }
        i = open;
        if (const auto tag = AdifTagAt(line, i)) {
            AddField(*tag, record_.size() + i - spanStart);
            i += tag->Size;
            open = FindNearby(line, i, '<');
            // A value that ends on this line is passed over at once.
            if (tag->ValueLength <= static_cast<std::int64_t>(line.size() - i)) {
                if (!passValue(i + static_cast<std::size_t>(tag->ValueLength))) {
                    return;
                }
            } else {
                valueOwed_ = tag->ValueLength;
            }
            continue;
        }
        if (IsEndOfRecordAt(line, i)) {
            i = spanStart =
                EndRecord(line, spanStart, record_.size() + i - spanStart, i + kEndOfRecord.size());
            if (i == kNone) {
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
    } else {
        markerBegun_ = MarkerBegunAtEnd(record_);
    }
}

void RecordAssembler::Finish() {
    // What follows the last marker is no QSO unless it holds a field: blank lines, the NUL
    // bytes of a padded file or a closing remark are dropped.
    if (record_.find('<') != std::string::npos) {
        layout_.WellFormed = false;
        onRecord_({record_, layout_, recordLine_});
    } else if (HoldsText(record_)) {
        onMend_(recordLine_, kTextLeftOutMend);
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

std::size_t RecordAssembler::EndRecord(std::string_view line, std::size_t spanStart,
                                       std::size_t markerOffset, std::size_t markerEnd) {
    layout_.Marker = markerOffset;
    const bool restIsBlank = IsBlankFrom(line, markerEnd);
    const std::size_t recordEnd = restIsBlank ? line.size() : markerEnd;
    record_.append(line.data() + spanStart, recordEnd - spanStart);
    CompleteRecord();
    NoteRecordLine(line, recordEnd);
    return restIsBlank ? kNone : recordEnd;
}

std::size_t RecordAssembler::FindMarkerInValue(std::string_view line, std::size_t from,
                                               std::size_t valueEnd) {
    // The fields alone no longer tell the record: a "<" lies in a value, or a marker cuts it.
    layout_.WellFormed = false;
    for (std::size_t open = from; open < valueEnd; open = line.find('<', open + 1)) {
        if (IsEndOfRecordAt(line, open)) {
            return open;
        }
    }
    return kNone;
}

void RecordAssembler::CompleteRecord() {
    // A marker may cut the value of a field, also of one whose tag lines cut in two: the
    // value is mended before any rewriting reads it, and the record may then be well formed.
    if (!layout_.WellFormed) {
        if (const auto cut = CutValueAtMarker(record_, layout_.Marker)) {
            onMend_(recordLine_, LengthCutMend(cut->Field, cut->Claimed, cut->Written));
            ParseRecordLayout(record_, layout_);
        }
    }
    onRecord_({record_, layout_, recordLine_});
    StartRecord();
}

void RecordAssembler::StartRecord() {
    recordLine_ = 0;
    record_.clear();
    layout_.ClearFields();
    layout_.WellFormed = true;
    valueOwed_ = 0;
    markerBegun_ = 0;
}

}  // namespace corvane
