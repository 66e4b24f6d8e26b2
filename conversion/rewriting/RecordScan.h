// The one scan of a record: text, tags and values found sixty-four places at a time, the record
// written to the output in the same pass (rewriting/ScanRecordWriter.h).
//
// A record is taken where every "<" opens a whole tag or the end marker, and no tag, value or
// text holds what record assembly or the length repairs would mend. A value is opaque: only a
// marker inside it (which would cut it) and its line breaks (which are counted) are looked at.
// Text between fields may hold anything but "<" and ">"; its line breaks are dropped, as assembly
// joins the lines around them. The step-by-step rule takes every other record:
//
//   <CALL:4>DL1A <NOTES:6>a<b>c <EOR>     taken: a "<" in a value is the value's
//   QSO: 12 <CALL:4>DL1A <EOR>            taken: text in front of the first field
//   < <CALL:4>DL1A <EOR>                  left: a "<" that opens no tag
//   <CALL:4>DL1A <EO                      left: a marker cut by a line break
//   R>
//   <NAME:12>Ferenc Tankó <EOR>           left: a length that may count characters
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "adif/AdifTag.h"
#include "adif/FieldWalk.h"
#include "rewriting/DateFilter.h"
#include "rewriting/FastRewrite.h"
#include "rewriting/FieldKind.h"
#include "rewriting/ScanBytes.h"
#include "rewriting/ScanMasks.h"
#include "rewriting/ScanRecordWriter.h"
#include "rewriting/ScanTagReader.h"

namespace corvane {

// The values that one look at the stops passes, with the blank and the "<" after them.
inline constexpr std::size_t kValueInOneLook = kScanWindow - 2;

// The scan of the records in Bytes, one after the other. The end of the bytes holds a "<", and
// padding follows it. Every step that cannot go on sets the outcome and gives false.
template <typename Masks>
class TRecordScan {
  public:
    using TOutcome = TFastRecord::TOutcome;

    // EndsLine: whether each record's line end follows it in the output.
    TRecordScan(std::string_view bytes, bool inputEnded, bool endsLine, TextBuffer& out,
                TScanShared& shared)
        : end_(bytes.data() + bytes.size()),
          inputEnded_(inputEnded),
          endsLine_(endsLine),
          longestTextInFront_(shared.LongestTextInFront),
          writer_(out),
          window_(bytes.data()),
          fields_{.Comments = shared.Comments} {}

    std::size_t OutSize() const { return writer_.Size(); }

    // Scans the record from Begin, where the record before it ended.
    TFastRecord Run(const char* begin, const TRunComment& comment) {
        Start(begin, comment.Options.CommentText.size());
        const char* at = begin;
        // Each look at the bytes after a value also finds the end of the next tag's name.
        const char* colon = nullptr;
        if (!PassLineBreaksToTag(at, colon)) {
            // Too long a text in front of the first "<" is left out by assembly: the scan
            // neither takes it nor reads on to find that "<".
            const std::size_t longest = longestTextInFront_;
            if (!PassGap(at)) {
                if (outcome_ == TOutcome::NeedsMore &&
                    static_cast<std::size_t>(end_ - begin) > longest + 1) {
                    outcome_ = TOutcome::NotTaken;
                }
                return Stopped();
            }
            if (static_cast<std::size_t>(at - begin) > longest) {
                Stop(TOutcome::NotTaken);
                return Stopped();
            }
            if (at == end_) {
                return InputEnds();
            }
            colon = FindStop(at + 1);
        }
        for (;;) {
            // At a "<" within the bytes, Colon the first stop after it: a field or the marker.
            const char* valueBegin;
            std::size_t length;
            if (!ReadShortTag(at, colon, valueBegin, length) &&
                !ReadShortTypedTag(at, colon, valueBegin, length)) {
                if (IsMarkerTag(at, colon)) {
                    return Finish(at, comment);
                }
                const TOtherTag other = ReadOtherTag(at, colon);
                if (!other.Read) {
                    return Stopped();
                }
                colon = other.Colon;
                valueBegin = other.ValueBegin;
                length = other.Length;
            }
            // A short value that runs on past the bytes at hand holds End's "<", and
            // PassValueAndGap sees it.
            if (length >= kValueInOneLook &&
                length >= static_cast<std::size_t>(end_ - valueBegin)) {
                ValueRunsOn(valueBegin);
                return Stopped();
            }
            Take(at, colon, valueBegin, length);
            if (!PassValueAndGap(valueBegin, length, at, colon)) {
                return Stopped();
            }
        }
    }

  private:
    void Start(const char* begin, std::size_t commentSize) {
        begin_ = begin;
        writer_.Start(begin, end_, commentSize);
        breaks_ = 0;
        outcome_ = TOutcome::NotTaken;
        fields_.Date.reset();
        fields_.Frequency.reset();
        fields_.Name.reset();
        fields_.Qth.reset();
        fields_.Comments.clear();
        fields_.HasBand = false;
    }
    TFastRecord Taken(TOutcome outcome, const char* end) const {
        return {outcome, static_cast<std::size_t>(end - begin_), breaks_};
    }
    bool Stop(TOutcome outcome) {
        outcome_ = outcome;
        return false;
    }
    // Where the bytes at hand end before the record does: more may come, or the record, lacking
    // its marker, is the step-by-step rule's.
    bool StopAtEnd() { return Stop(inputEnded_ ? TOutcome::NotTaken : TOutcome::NeedsMore); }
    TFastRecord Stopped() {
        writer_.Cut();
        return {outcome_, 0, 0};
    }

    // The first stop at or after At; End at the latest, its "<" being a stop.
    const char* FindStop(const char* at) {
        for (;;) {
            if (const std::uint64_t stops = window_.From(at, 1); stops != 0) {
                return at + std::countr_zero(stops);
            }
            at = window_.End();
        }
    }

    // A tag that ReadShortTag does not read, as ReadOtherTag read it.
    struct TOtherTag {
        bool Read;  // false: the scan stops
        const char* Colon;
        const char* ValueBegin;
        std::size_t Length;
    };
    // Out of line, as most tags are short; given by value, so that the loop's own places stay in
    // registers.
    [[gnu::noinline]] TOtherTag ReadOtherTag(const char* at, const char* colon) {
        TOtherTag tag{false, colon, nullptr, 0};
        switch (ReadTag(
            at, tag.Colon, end_, [this](const char* p) { return FindStop(p); }, tag.ValueBegin,
            tag.Length)) {
            case TTagRead::Field:
                tag.Read = true;
                break;
            case TTagRead::Marker:  // with a ";" or "=" before its ">", which no marker has
            case TTagRead::Refused:
                Stop(TOutcome::NotTaken);
                break;
            case TTagRead::Short:
                StopAtEnd();
                break;
        }
        return tag;
    }

    // Mostly a record starts on the line after the one before, or after an empty line too: the
    // line breaks are dropped at once where a tag follows them. False for any other start, which
    // PassGap then reads.
    bool PassLineBreaksToTag(const char*& at, const char*& colon) {
        if (!scan_bytes::IsLineBreak(*at)) {
            return false;
        }
        // End holds a "<", so the byte after a CR can be read.
        const char* tag = scan_bytes::AfterLineBreak(at);
        std::int64_t breaks = 1;
        for (; scan_bytes::IsLineBreak(*tag); ++breaks) {
            tag = scan_bytes::AfterLineBreak(tag);
        }
        // However many they are: assembly, which leaves out too long a text in front, writes
        // no line break in front of a record either.
        if (tag >= end_ || *tag != '<') {
            return false;
        }
        writer_.LeaveOut(at, tag);
        breaks_ += breaks;
        at = tag;
        colon = FindStop(tag + 1);
        return true;
    }

    // Passes text between fields, or in front of the first, up to the next "<" (or End): blanks,
    // tabs, line breaks, which are dropped, and any text but ">".
    bool PassGap(const char*& at) {
        for (;;) {
            const char* const stop = FindStop(at);
            switch (*stop) {
                case '<':
                    at = stop;
                    return true;
                case '\r':
                case '\n':
                    if (!DropLineBreak(stop, at)) {
                        return false;
                    }
                    break;
                case '>':
                    return Stop(TOutcome::NotTaken);
                default:  // ":", ";", "=", VT and FF: text
                    at = stop + 1;
                    break;
            }
        }
    }

    // Leaves out the line break at Stop; At goes on after it.
    bool DropLineBreak(const char* stop, const char*& at) {
        // A CR's LF may still be to come.
        if (*stop == '\r' && stop + 1 == end_ && !inputEnded_) {
            return Stop(TOutcome::NeedsMore);
        }
        at = scan_bytes::AfterLineBreak(stop);
        writer_.LeaveOut(stop, at);
        ++breaks_;
        return true;
    }

    // The bytes ended before a "<": the input's end is no record where only blanks, tabs and line
    // breaks are left. Other text there is for assembly to tell of.
    TFastRecord InputEnds() {
        if (!inputEnded_) {
            Stop(TOutcome::NeedsMore);
            return Stopped();
        }
        for (const char* at = begin_; at != end_; ++at) {
            if (!scan_bytes::IsBlank(*at) && !scan_bytes::IsLineBreak(*at)) {
                return Stopped();
            }
        }
        writer_.Cut();
        return Taken(TOutcome::InputEnded, end_);
    }

    // The value from ValueBegin runs on past the bytes at hand. Where a marker stands in what is
    // at hand, it cuts the value: assembly mends that. Else more bytes may show the rest.
    [[gnu::noinline]] void ValueRunsOn(const char* valueBegin) {
        const std::string_view rest(valueBegin, static_cast<std::size_t>(end_ - valueBegin));
        if (FindEndOfRecord(rest, 0) != std::string_view::npos) {
            Stop(TOutcome::NotTaken);
        } else {
            StopAtEnd();
        }
    }

    // Passes the value and the text after it: At ends at the next "<", Colon at the first stop
    // after that. Mostly the value is short and holds no stop, and at most a blank stands between
    // it and the next tag: one look at the stops then shows the value, the "<" and the next
    // tag's colon.
    bool PassValueAndGap(const char* valueBegin, std::size_t length, const char*& at,
                         const char*& colon) {
        const char* const valueEnd = valueBegin + length;
        // The value, its blank and the "<" lie in the places looked at.
        if (!window_.Holds(valueBegin, length + 2)) {
            if (length >= kValueInOneLook) {
                return PassValueAndGapSlowly(valueBegin, valueEnd, at, colon);
            }
            window_.MoveTo(valueBegin);
        }
        const std::uint64_t stops = window_.Held(valueBegin);
        // 64 where there is none.
        const auto first = static_cast<std::size_t>(std::countr_zero(stops));
        const bool nextTag = (first == length + 1 && scan_bytes::IsBlankAndOpen(valueEnd)) ||
                             (first == length && *valueEnd == '<');
        if (nextTag) {
            at = valueBegin + first;
            // The next stop after the "<" ends the next tag's name, if it lies in the places
            // looked at; no stop follows End's "<".
            if (const std::uint64_t rest = stops & (stops - 1); rest != 0) {
                colon = valueBegin + std::countr_zero(rest);
                return true;
            }
            if (at == end_) {
                return StopAtEnd();
            }
            colon = FindStop(window_.End());
            return true;
        }
        // Logs of a field a line: a line break, a blank before it or none, then the next tag.
        if (first - length <= 1 && (first == length || *valueEnd == ' ')) {
            return PassLineBreakToTag(valueBegin, stops, window_.End(), valueBegin + first, at,
                                      colon) ||
                   PassValueAndGapSlowly(valueBegin, valueEnd, at, colon);
        }
        return PassValueAndGapSlowly(valueBegin, valueEnd, at, colon);
    }

    // Drops the line break at Stop where the next tag follows it at once; false for any other
    // stop or text, which PassValueAndGapSlowly then reads. Stops: the stops from Base on, known
    // up to Known, the first of them Stop's.
    bool PassLineBreakToTag(const char* base, std::uint64_t stops, const char* known,
                            const char* stop, const char*& at, const char*& colon) {
        bool crLf = false;
        if (*stop == '\r') {
            crLf = stop[1] == '\n';
        } else if (*stop != '\n') {
            return false;
        }
        const char* const tag = stop + (crLf ? 2 : 1);
        if (tag >= end_ || *tag != '<') {
            return false;
        }
        writer_.LeaveOut(stop, tag);
        ++breaks_;
        at = tag;
        // The stops of the break, of a CR LF's LF and of the "<" come first; the next one ends
        // the tag's name.
        if (tag < known) {
            stops &= stops - 1;
            if (crLf) {
                stops &= stops - 1;
            }
            if (stops &= stops - 1; stops != 0) {
                colon = base + std::countr_zero(stops);
                return true;
            }
        }
        colon = FindStop(std::max(known, tag + 1));
        return true;
    }

    // The same for any value and any text after it.
    bool PassValueAndGapSlowly(const char* valueBegin, const char* valueEnd, const char*& at,
                               const char*& colon) {
        if (valueEnd >= end_) {
            ValueRunsOn(valueBegin);
            return false;
        }
        if (const char* const stop = FindStop(valueBegin); stop < valueEnd) {
            if (!PassValueStops(stop, valueEnd)) {
                return false;
            }
        }
        if (!EndsAValueBefore(*valueEnd) && scan_bytes::HoldsHighByte(valueBegin, valueEnd)) {
            // Its length may count UTF-8 characters: the length repair decides.
            return Stop(TOutcome::NotTaken);
        }
        at = valueEnd;
        if (!PassGap(at)) {
            return false;
        }
        if (at == end_) {
            return StopAtEnd();
        }
        colon = FindStop(at + 1);
        return true;
    }

    // Looks at the stops of a value from Stop to ValueEnd: a marker cuts the value, and line
    // breaks are counted. Out of line: most values hold no stop.
    [[gnu::noinline]] bool PassValueStops(const char* stop, const char* valueEnd) {
        for (; stop < valueEnd; stop = FindStop(stop + 1)) {
            switch (*stop) {
                case '<':
                    if (IsMarkerAt(std::string_view(stop, 5), 0, kEndOfRecord)) {
                        return Stop(TOutcome::NotTaken);
                    }
                    break;
                case '\n':
                    ++breaks_;
                    break;
                case '\r':
                    breaks_ += stop[1] == '\n' ? 0 : 1;
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    // Notes the value where a step reads it, and leaves out of the copy the fields that the
    // rewriting takes out: every COMMENT, the first NAME and the first QTH. The tag at Begin has
    // its name up to Colon.
    void Take(const char* begin, const char* colon, const char* valueBegin, std::size_t length) {
        const std::string_view value(valueBegin, length);
        switch (KindOf(std::string_view(begin + 1, static_cast<std::size_t>(colon - begin - 1)))) {
            case TFieldKind::Comment:
                fields_.Comments.push_back(value);
                writer_.LeaveOut(begin, valueBegin + length);
                break;
            case TFieldKind::Name:
                TakeFirst(fields_.Name, begin, value);
                break;
            case TFieldKind::Qth:
                TakeFirst(fields_.Qth, begin, value);
                break;
            case TFieldKind::Freq:
                fields_.Frequency = fields_.Frequency.value_or(value);
                break;
            case TFieldKind::QsoDate:
                fields_.Date = fields_.Date.value_or(value);
                break;
            case TFieldKind::Band:
                fields_.HasBand = true;
                break;
            case TFieldKind::Other:
                break;
        }
    }
    void TakeFirst(std::optional<std::string_view>& first, const char* begin,
                   std::string_view value) {
        if (!first) {
            first = value;
            writer_.LeaveOut(begin, value.data() + value.size());
        }
    }

    // Ends the record at its marker, which starts at Marker. Blanks and tabs after the marker
    // stay with the record when only a line break or the end of the input follows them;
    // otherwise they start the next record.
    TFastRecord Finish(const char* marker, const TRunComment& comment) {
        const char* const afterMarker = marker + kEndOfRecord.size();
        const char* rest = afterMarker;
        while (scan_bytes::IsBlank(*rest)) {
            ++rest;
        }
        if (rest == end_ && !inputEnded_) {
            Stop(TOutcome::NeedsMore);
            return Stopped();
        }
        const char* const recordEnd =
            rest == end_ || scan_bytes::IsLineBreak(*rest) ? rest : afterMarker;
        if (comment.Options.UseDateFilter && !PassesDateFilter(fields_.Date, comment.Options)) {
            writer_.Cut();
            return Taken(TOutcome::Dropped, recordEnd);
        }
        writer_.End(marker, recordEnd, fields_, comment, endsLine_);
        return Taken(TOutcome::Kept, recordEnd);
    }

    const char* const end_;
    const bool inputEnded_;
    const bool endsLine_;
    const std::size_t longestTextInFront_;
    TScanRecordWriter writer_;
    TStopWindow<Masks> window_;
    // The record's, set at its start.
    const char* begin_ = nullptr;
    std::int64_t breaks_ = 0;
    TOutcome outcome_ = TOutcome::NotTaken;
    TNotedFields fields_;
};

}  // namespace corvane
