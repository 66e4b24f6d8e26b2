// Record assembly: a small scanner over tags, values and end markers.
#include "reading/RecordAssembler.h"

#include <algorithm>
#include <utility>

#include "adif/AdifTag.h"
#include "adif/Mends.h"
#include "reading/LengthRepair.h"
#include "text/TextPrimitives.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kRoomForAddedFields = 256;

// Whether Text holds only blanks and tabs from From on.
bool IsBlankFrom(std::string_view text, std::size_t from) {
    return PastBlanks(text, from) == text.size();
}

// Whether Text holds something that tells of a QSO: more than blanks, tabs and the NUL bytes
// that pad a file.
bool HoldsText(std::string_view text) {
    return text.find_first_not_of(std::string_view(" \t\0", 3)) != std::string_view::npos;
}

// How many characters of an end marker Text ends with, short of a whole one; 0 for none.
std::size_t MarkerBegunAtEnd(std::string_view text) {
    // Only the last "<" can begin one: no other character of the marker is a "<".
    const std::size_t tailStart = text.size() - std::min(text.size(), kEndOfRecord.size() - 1);
    for (std::size_t at = text.size(); at > tailStart;) {
        if (text[--at] == '<') {
            const std::size_t begun = text.size() - at;
            return IsEndOfRecordPart(std::string_view(text.data() + at, begun), 0) ? begun : 0;
        }
    }
    return 0;
}

}  // namespace

std::size_t RecordAssembler::PassTextInFront(std::string_view line, LineBreak lineBreak,
                                             std::int64_t lineNumber) {
    const std::size_t open = line.find('<');
    const bool ends = open != std::string_view::npos;
    const std::size_t front = ends ? open : line.size();
    front_.Bytes += static_cast<std::int64_t>(front + (ends ? 0 : LineBreakText(lineBreak).size()));
    front_.Ended = ends;
    if (front_.Bytes <= longestTextInFront_) {
        return 0;
    }
    const std::string_view leftOut = line.substr(0, front);
    front_.LeftOut = true;
    // The line of the first text other than blanks, however the lines came in parts.
    if (front_.Line == 0) {
        front_.Line = recordLine_ != 0 ? recordLine_ : IsBlankFrom(leftOut, 0) ? 0 : lineNumber;
    }
    front_.HeldText = front_.HeldText || HoldsText(record_) || HoldsText(leftOut);
    ClearText();
    return front;
}

std::size_t RecordAssembler::AddLine(std::string_view line, LineBreak lineBreak,
                                     std::int64_t lineNumber) {
    // Mostly a record's first line starts with its first "<".
    if (!front_.Ended && !line.empty() && line[0] == '<') {
        front_.Ended = true;
    }
    if (!front_.Ended) {
        const std::size_t from = PassTextInFront(line, lineBreak, lineNumber);
        if (front_.LeftOut && from == line.size()) {
            return kRecordGoesOn;
        }
        if (from != 0) {
            // The record starts at its first "<", past the text left out.
            const std::size_t next = AddLine(line.substr(from), lineBreak, lineNumber);
            return next == kRecordGoesOn ? next : from + next;
        }
    }
    if (recordLine_ == 0 && !IsBlankFrom(line, 0)) {
        recordLine_ = lineNumber;
    }
    if (markerBegun_ != 0) {
        // The lines before ended in the start of a marker, and their breaks were dropped.
        const std::size_t begun = std::exchange(markerBegun_, 0);
        const std::size_t missing = kEndOfRecord.size() - begun;
        const std::string_view start = line.substr(0, missing);
        if (IsEndOfRecordPart(start, begun)) {
            if (start.size() < missing) {
                record_.append(line);
                markerBegun_ = begun + line.size();
                return kRecordGoesOn;
            }
            onMend_(recordLine_, kMarkerJoinedMend);
            return EndRecord(line, missing);
        }
    }
    std::size_t i = 0;
    std::size_t open = FindOpening(line, i);  // the first "<" at or after i that may open a tag
    // Passes over a value to ValueEnd, with Open the first "<" at or after its start; gives the
    // marker in it, which ends the record there, or kNone.
    const auto passValue = [&](std::size_t valueEnd) {
        i = valueEnd;
        if (open >= valueEnd) {
            return kNone;
        }
        // Any "<" in the value other than a marker's is the value's.
        const std::size_t marker = FindEndOfRecordBefore(line, open, valueEnd);
        open = FindOpening(line, i);
        return marker;
    };
    std::size_t marker = kNone;
    while (i < line.size() && marker == kNone) {
        if (valueOwed_ > 0) {
            const auto taken = static_cast<std::size_t>(
                std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(line.size() - i)));
            valueOwed_ -= static_cast<std::int64_t>(taken);
            marker = passValue(i + taken);
            continue;
        }
        if (open == kNone) {
            break;
        }
        i = open;
        if (const auto tag = AdifTagAt(line, i)) {
            i += tag->Size;
            open = FindOpening(line, i);
            // A value that ends on this line is passed over at once.
            if (tag->ValueSize() <= line.size() - i) {
                marker = passValue(i + tag->ValueSize());
            } else {
                valueOwed_ = static_cast<std::int64_t>(tag->ValueSize());
            }
            continue;
        }
        if (IsEndOfRecordAt(line, i)) {
            return EndRecord(line, i + kEndOfRecord.size());
        }
        open = FindOpening(line, ++i);
    }
    if (marker != kNone) {
        return EndRecord(line, marker + kEndOfRecord.size());
    }
    record_.append(line);
    const std::string_view breakText = LineBreakText(lineBreak);
    if (valueOwed_ > 0) {
        const auto kept = static_cast<std::size_t>(
            std::min<std::int64_t>(valueOwed_, static_cast<std::int64_t>(breakText.size())));
        record_.append(breakText.substr(0, kept));
        valueOwed_ -= static_cast<std::int64_t>(kept);
        if (kept < breakText.size()) {
            NoteJoin();
        }
    } else {
        markerBegun_ = MarkerBegunAtEnd(record_);
        if (!breakText.empty()) {
            NoteJoin();
        }
    }
    return kRecordGoesOn;
}

void RecordAssembler::Finish() {
    // What follows the last marker is no QSO unless it holds a field tag: blank lines, the NUL
    // bytes of a padded file or a closing remark such as "<EOF>" are dropped.
    if (HoldsFieldTagStart(record_)) {
        RepairAndHandOver();
    } else if ((front_.LeftOut && front_.HeldText) || HoldsText(record_)) {
        onMend_(front_.Line != 0 ? front_.Line : recordLine_, kTextLeftOutMend);
    }
    StartRecord();
}

std::size_t RecordAssembler::EndRecord(std::string_view line, std::size_t markerEnd) {
    const std::size_t recordEnd = IsBlankFrom(line, markerEnd) ? line.size() : markerEnd;
    // The rewriting puts a few fields in, mostly no longer than those it takes out: with room
    // for them, a record of many megabytes is not moved into twice its room while it is held.
    record_.reserve(record_.size() + recordEnd + kRoomForAddedFields);
    record_.append(line.data(), recordEnd);
    RepairAndHandOver();
    return recordEnd;
}

void RecordAssembler::NoteJoin() {
    // Only a value that holds such a byte may have a length that counts characters, and the
    // joins before it are of no matter.
    if (!sawHighByte_) {
        sawHighByte_ = std::any_of(record_.begin() + static_cast<std::ptrdiff_t>(highBytesSought_),
                                   record_.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        highBytesSought_ = record_.size();
        if (!sawHighByte_) {
            return;
        }
    }
    if (joins_.size() <= record_.size()) {
        joins_.resize(record_.size() + 1);
    }
    joins_[record_.size()] = true;
}

void RecordAssembler::RepairAndHandOver() {
    if (front_.LeftOut && front_.HeldText) {
        onMend_(front_.Line, kFrontTextLeftOutMend);
    }
    // A marker may cut the value of a field, also of one whose tag lines cut in two; a length may
    // count characters: the value is mended before any rewriting reads it.
    for (const std::string& mend : RepairLengths(record_, joins_)) {
        onMend_(recordLine_, mend);
    }
    onRecord_({record_, recordLine_});
    StartRecord();
}

void RecordAssembler::ClearText() {
    recordLine_ = 0;
    record_.clear();
    joins_.clear();
    sawHighByte_ = false;
    highBytesSought_ = 0;
}

void RecordAssembler::StartRecord() {
    ClearText();
    valueOwed_ = 0;
    markerBegun_ = 0;
    front_ = {};
}

}  // namespace corvane
