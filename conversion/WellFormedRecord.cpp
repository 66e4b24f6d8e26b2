// One pass over a well-formed record. There, a search for "<NAME:" and its kind finds exactly
// the fields the parse found, no removal can join text into a new tag, and every insertion
// lands in front of the end marker (or, for the frequency step's field when the marker is not
// in capitals, at the front, only to be taken out again by the merge), so the five steps reduce
// to: copy the record without the fields taken, then append BAND, NOTES and the merged COMMENT
// before the marker.
#include "WellFormedRecord.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <span>
#include <utility>

#include "AdifTag.h"
#include "FieldOperations.h"
#include "RewriteRules.h"
#include "TextBuffer.h"

namespace corvane {

namespace {

// Lays out the record; false when it is not well formed.
bool ParseWellFormed(std::string_view record, TRecordLayout& layout) {
    layout.ClearFields();
    // Without the marker at its end no record qualifies: that is seen without parsing it.
    const std::size_t lastNonBlank = record.find_last_not_of(" \t");
    if (lastNonBlank == std::string_view::npos || lastNonBlank + 1 < kEndOfRecord.size() ||
        !IsEndOfRecordAt(record, lastNonBlank + 1 - kEndOfRecord.size())) {
        return false;
    }
    // Each search for the next "<" starts at the value just read, so a "<" inside a value is
    // seen: the record then does not qualify.
    for (std::size_t open = record.find('<');;) {
        if (open == std::string_view::npos) {
            return false;
        }
        if (IsEndOfRecordAt(record, open)) {
            layout.Marker = open;
            return record.find_first_not_of(" \t", open + kEndOfRecord.size()) ==
                   std::string_view::npos;
        }
        // A length must fit an int, and the value must lie within the record.
        const auto tag = AdifTagAt(record, open);
        if (!tag || tag->ValueLength > INT_MAX) {
            return false;
        }
        const std::size_t valueBegin = open + tag->Size;
        const auto valueLength = static_cast<std::size_t>(tag->ValueLength);
        if (record.size() - valueBegin < valueLength ||
            !layout.AddField(tag->Name, open, valueBegin, valueBegin + valueLength)) {
            return false;
        }
        open = record.find('<', valueBegin);
        if (open < valueBegin + valueLength) {
            return false;
        }
    }
}

// What the added fields hold beyond the record's own text and the comment for all QSOs: the
// BAND field, the NOTES and COMMENT tags, blanks, and the frequency text, in all but rare cases.
constexpr std::size_t kRoomForAddedFields = 128;

// A record copied without the fields the rewriting takes out, with what the steps read of
// those fields and of the rest.
class TCopiedRecord {
  public:
    TCopiedRecord(std::string_view record, const std::vector<TKeyField>& keyFields, TextBuffer& out)
        : record_(record), keyFields_(keyFields) {
        std::size_t copied = 0;
        for (const TKeyField& field : keyFields) {
            const TKeyField*& first = first_[static_cast<std::size_t>(field.Kind)];
            if (first == nullptr) {
                first = &field;
            }
            // Every COMMENT goes, and the first NAME and QTH: the only ones listed.
            if (field.Kind == TFieldKind::Comment || field.Kind == TFieldKind::Name ||
                field.Kind == TFieldKind::Qth) {
                out += Span(copied, field.Begin);
                copied = field.End;
            }
        }
        copiedUpTo_ = copied;
    }

    std::optional<std::string_view> FirstValue(TFieldKind kind) const {
        const TKeyField* field = first_[static_cast<std::size_t>(kind)];
        return field ? std::optional(Value(*field)) : std::nullopt;
    }
    // Calls OnValue with the value of every COMMENT field, in order.
    template <typename OnValue>
    void ForEachComment(OnValue onValue) const {
        for (const TKeyField& field : keyFields_) {
            if (field.Kind == TFieldKind::Comment) {
                onValue(Value(field));
            }
        }
    }
    // Where the text not yet copied begins.
    std::size_t CopiedUpTo() const { return copiedUpTo_; }

    std::string_view Span(std::size_t begin, std::size_t end) const {
        return {record_.data() + begin, end - begin};
    }
    std::string_view Value(const TKeyField& field) const {
        return Span(field.ValueBegin, field.End);
    }

  private:
    std::string_view record_;
    const std::vector<TKeyField>& keyFields_;
    std::array<const TKeyField*, kKeyFieldKinds> first_{};
    std::size_t copiedUpTo_ = 0;
};

// Up to four characters, kept without an allocation.
class TFourCharacters {
  public:
    void Append(std::string_view text) {
        const std::size_t taken = std::min(text.size(), kMost - size_);
        std::memcpy(characters_.data() + size_, text.data(), taken);
        size_ += taken;
    }
    bool IsFull() const { return size_ == kMost; }
    std::string_view View() const { return {characters_.data(), size_}; }

  private:
    static constexpr std::size_t kMost = 4;
    std::array<char, kMost> characters_{};
    std::size_t size_ = 0;
};

// The four characters after the first "FREQ=" in the record as the band step sees it. The
// record is given as pieces in their order there, with the place of the first "FREQ=" in each.
std::optional<TFourCharacters> AfterFirstFrequencyText(std::span<const std::string_view> pieces,
                                                       std::span<const std::size_t> places) {
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        if (places[piece] == std::string_view::npos) {
            continue;
        }
        TFourCharacters after;
        after.Append(pieces[piece].substr(places[piece] + 5));
        for (std::size_t next = piece + 1; next < pieces.size() && !after.IsFull(); ++next) {
            after.Append(pieces[next]);
        }
        return after;
    }
    return std::nullopt;
}

// The BAND field the band step adds, if any. StepTwoComment is the value of the field the
// frequency step added, if it added one, in front of the record or at its end marker.
std::optional<std::string_view> AddedBand(std::string_view record, std::size_t marker,
                                          std::optional<std::string_view> stepTwoComment,
                                          bool stepTwoInFront, const TRewriteOptions& options) {
    // The frequency step's field holds a tag, a frequency text and the comment for all QSOs,
    // which ends in a blank: only that comment can hold a "BAND:".
    if (stepTwoComment && FindTagFrom(options.CommentText, "BAND:", 0) != std::string_view::npos) {
        return std::nullopt;
    }
    // Neither text can stand in the end marker and the blanks after it.
    const auto [band, frequency] = FindBothTags(record.substr(0, marker), "BAND:", "FREQ=");
    if (band != std::string_view::npos) {
        return std::nullopt;
    }
    // The frequency step's field is seen as the fixed start of its tag and its value: no
    // "FREQ=" starts in the tag, and the four characters after one in front of it reach no
    // further than that start.
    constexpr std::string_view kTagStart = "<COMMENT:";
    constexpr std::size_t kNone = std::string_view::npos;
    std::optional<TFourCharacters> after;
    if (!stepTwoComment) {
        after = AfterFirstFrequencyText(std::array{record}, std::array{frequency});
    } else {
        // That comment mostly starts with the frequency text.
        const std::size_t inComment =
            stepTwoComment->starts_with("Freq=") ? 0 : FindTagFrom(*stepTwoComment, "FREQ=", 0);
        // When the first "FREQ=" is that comment's, the four characters after it mostly lie
        // within the comment too.
        const bool commentComesFirst = inComment != kNone && (stepTwoInFront || frequency == kNone);
        if (commentComesFirst && stepTwoComment->size() - inComment >= 9) {
            return BandField(stepTwoComment->substr(inComment + 5));
        }
        if (stepTwoInFront) {
            after = AfterFirstFrequencyText(std::array{kTagStart, *stepTwoComment, record},
                                            std::array{kNone, inComment, frequency});
        } else {
            after = AfterFirstFrequencyText(std::array{record.substr(0, marker), kTagStart,
                                                       *stepTwoComment, record.substr(marker)},
                                            std::array{frequency, kNone, inComment, kNone});
        }
    }
    return after ? BandField(after->View()) : std::nullopt;
}

// Takes back the text appended to a buffer since it was made, unless told to keep it: a
// dropped record, or one whose rewriting fails, leaves nothing behind.
class TAppendedText {
  public:
    explicit TAppendedText(TextBuffer& buffer) : buffer_(buffer), sizeBefore_(buffer.Size()) {}
    TAppendedText(const TAppendedText&) = delete;
    TAppendedText& operator=(const TAppendedText&) = delete;
    ~TAppendedText() {
        if (!kept_) {
            buffer_.CutTo(sizeBefore_);
        }
    }
    void Keep() { kept_ = true; }

  private:
    TextBuffer& buffer_;
    std::size_t sizeBefore_;
    bool kept_ = false;
};

}  // namespace

void ParseRecordLayout(std::string_view record, TRecordLayout& layout) {
    layout.WellFormed = ParseWellFormed(record, layout);
}

std::optional<bool> RewriteWellFormedRecord(std::string_view record, const TRecordLayout& layout,
                                            const TRewriteOptions& options, TextBuffer& out) {
    if (!layout.WellFormed || options.CommentText.find('<') != std::string::npos) {
        return std::nullopt;
    }
    // Buffers kept from record to record, so they are allocated only once.
    thread_local TextBuffer stepTwoComment;
    thread_local TextBuffer joined;
    stepTwoComment.Clear();
    joined.Clear();

    // The rewritten record is the record's text, moved about, and a few short fields: room for it
    // is made at once, so that the buffer does not double, copying a huge record, as it grows.
    out.Reserve(record.size() + options.CommentText.size() + kRoomForAddedFields);
    TAppendedText appended(out);
    const std::size_t marker = layout.Marker;
    const TCopiedRecord copied(record, layout.KeyFields, out);
    if (options.UseDateFilter &&
        !PassesDateFilter(copied.FirstValue(TFieldKind::QsoDate), options)) {
        return false;
    }
    const bool addsComment =
        AppendFrequencyComment(stepTwoComment, copied.FirstValue(TFieldKind::Freq), options);
    const std::optional<std::string_view> stepTwoValue =
        addsComment ? std::optional(stepTwoComment.View()) : std::nullopt;
    // The frequency step looks for the marker in capitals only: without them its field goes
    // to the front of the record, and the steps after it meet that field first.
    const bool stepTwoInFront = record.compare(marker, kEndOfRecord.size(), kEndOfRecord) != 0;

    out += copied.Span(copied.CopiedUpTo(), marker);
    if (const auto band = AddedBand(record, marker, stepTwoValue, stepTwoInFront, options)) {
        out += *band;
    }
    AppendNotesField(out, copied.FirstValue(TFieldKind::Name), copied.FirstValue(TFieldKind::Qth));
    const auto joinStepTwoComment = [&] {
        if (stepTwoValue) {
            joined += ' ';
            joined += *stepTwoValue;
        }
    };
    if (stepTwoInFront) {
        joinStepTwoComment();
    }
    copied.ForEachComment([&](std::string_view comment) {
        joined += ' ';
        joined += comment;
    });
    if (!stepTwoInFront) {
        joinStepTwoComment();
    }
    if (joined.Size() != 0) {
        AppendMergedCommentField(out, joined);
    }
    out += copied.Span(marker, record.size());
    appended.Keep();
    return true;
}

}  // namespace corvane
