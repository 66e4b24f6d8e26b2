// The one scan's output of a record: the record's own bytes without the fields taken out and the
// line breaks between fields, then the added fields and the end marker.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rewriting/BandTable.h"
#include "rewriting/CommentMerge.h"
#include "rewriting/FieldText.h"
#include "rewriting/FrequencyText.h"
#include "rewriting/NotesField.h"
#include "rewriting/RunComment.h"
#include "text/TextBuffer.h"

namespace corvane {

// The values that the steps read, as the scan met their fields.
struct TNotedFields {
    std::optional<std::string_view> Date;
    std::optional<std::string_view> Frequency;
    std::optional<std::string_view> Name;
    std::optional<std::string_view> Qth;
    std::vector<std::string_view>& Comments;  // every COMMENT value, in order
    bool HasBand = false;
};

class TScanRecordWriter {
  public:
    explicit TScanRecordWriter(TextBuffer& out) : out_(out), room_(out_.MakeRoom(0)) {}

    // The output's size so far.
    std::size_t Size() const { return out_.Size(); }

    // The record starts at Begin, and ends at End at the latest. Its output is written into
    // room made once. The record's bytes kept, the values taken out (which come back) and the
    // megahertz take at most three times its bytes. The rest is a few tags, the marker's
    // blanks and the comment for all QSOs.
    void Start(const char* begin, const char* end, std::size_t commentSize) {
        copyFrom_ = begin;
        room_ = out_.MakeRoom(3 * static_cast<std::size_t>(end - begin) + kMostAdded + commentSize);
    }
    // Nothing of the record is written: it is dropped, or left to the step-by-step rule.
    void Cut() {}

    // Copies the record's bytes from where copying stopped up to End. The bytes read are
    // followed by padding, so that the copy may read past End.
    void CopyUpTo(const char* end) {
        room_.AppendPadded(std::string_view(copyFrom_, static_cast<std::size_t>(end - copyFrom_)));
    }
    // Leaves out the bytes from Begin to End: a field taken out, or a line break between fields.
    void LeaveOut(const char* begin, const char* end) {
        if (begin != copyFrom_) {
            CopyUpTo(begin);
        }
        copyFrom_ = end;
    }

    // Ends the record at its marker, which starts at Marker; the blanks kept with it end at
    // RecordEnd. Writes the record's bytes up to the marker, then BAND, NOTES and the merged
    // COMMENT, the marker and its blanks, and CR LF where EndsLine. Mostly the source's own
    // CR LF is copied with them.
    void End(const char* marker, const char* recordEnd, const TNotedFields& fields,
             const TRunComment& comment, bool endsLine) {
        CopyUpTo(marker);
        const TFrequencyComment frequencyComment{ReadFrequency(fields.Frequency),
                                                 !IsCapitalMarker(marker)};
        if (frequencyComment.Frequency && !fields.HasBand) {
            room_ += BandOfFrequency(*frequencyComment.Frequency);
        }
        AppendNotesField(room_, fields.Name, fields.Qth);
        AppendMergedComment(room_, frequencyComment, fields.Comments, comment);
        const auto kept = static_cast<std::size_t>(recordEnd - marker);
        if (endsLine && recordEnd[0] == '\r' && recordEnd[1] == '\n') {
            room_.AppendPadded(std::string_view(marker, kept + 2));
        } else {
            room_.AppendPadded(std::string_view(marker, kept));
            if (endsLine) {
                room_ += "\r\n";
            }
        }
        out_.EndAt(room_);
    }

  private:
    // The frequency step's COMMENT field: its frequency text, if any, then the comment for all
    // QSOs. It stands in front of the record where the marker is not written "<EOR>", so that the
    // merge meets it first.
    struct TFrequencyComment {
        std::optional<TFrequency> Frequency;
        bool InFront;

        bool Adds(const TRunComment& comment) const { return Frequency || comment.Given; }
        void AppendTo(TextRoom& out, const TRunComment& comment) const {
            if (Frequency) {
                AppendFrequencyText(out, *Frequency);
                out += comment.AfterBlank;
            } else if (comment.Given) {
                out += comment.Options.CommentText;
            }
        }
    };

    // Four characters as one word and the ">": memcmp of five would be a call.
    static bool IsCapitalMarker(const char* at) {
        std::uint32_t head = 0;
        std::uint32_t capitals = 0;
        std::memcpy(&head, at, sizeof head);
        std::memcpy(&capitals, "<EOR", sizeof capitals);
        return head == capitals && at[4] == '>';
    }

    // The one COMMENT field that the merge leaves: the record's own values, with the frequency
    // step's in front of them or after them. Without a value of the record's own, it is the
    // frequency text and what the comment for all QSOs always gives.
    static void AppendMergedComment(TextRoom& out, const TFrequencyComment& frequencyComment,
                                    const std::vector<std::string_view>& values,
                                    const TRunComment& comment) {
        if (values.empty()) {
            if (frequencyComment.Frequency) {
                AppendTag(out, "<COMMENT:",
                          frequencyComment.Frequency->TextSize() + comment.AfterFrequency.size());
                AppendFrequencyText(out, *frequencyComment.Frequency);
                out += comment.AfterFrequency;
            } else if (comment.Given) {
                AppendField(out, "<COMMENT:", comment.AloneMerged);
            }
            return;
        }
        const std::size_t opening = out.Size();
        out += kMergedCommentOpening;
        const bool adds = frequencyComment.Adds(comment);
        if (adds && frequencyComment.InFront) {
            out += ' ';
            frequencyComment.AppendTo(out, comment);
        }
        // The values lie in the bytes scanned, which padding follows.
        for (const std::string_view value : values) {
            out += ' ';
            out.AppendPadded(value);
        }
        if (adds && !frequencyComment.InFront) {
            out += ' ';
            frequencyComment.AppendTo(out, comment);
        }
        CloseMergedCommentField(out, opening);
    }

    // The tags, blanks and line end that a record's end adds besides its values, and room for
    // the last copy to write past its end.
    static constexpr std::size_t kMostAdded = 128;

    TextCursor out_;
    TextRoom room_;  // the record's, from its start
    const char* copyFrom_ = nullptr;
};

}  // namespace corvane
