// One pass over a well-formed record. There, a search for "<NAME:" and its kind finds exactly
// the fields the parse found, no removal can join text into a new tag, and every insertion
// lands in front of the end marker (or, for the frequency step's field when the marker is not
// in capitals, at the front, only to be taken out again by the merge), so the five steps reduce
// to: copy the record without the fields taken, then append BAND, NOTES and the merged COMMENT
// before the marker.
#include "WellFormedRecord.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The fields the rewriting reads; every other one is Other.
enum class TFieldKind { Other, QsoDate, Freq, Name, Qth, Comment };
constexpr std::size_t kFieldKinds = 6;

// A field name to compare with in one step: names of up to 8 characters are read as one word,
// the letters folded to lower case and every other character compared as it is.
struct TNamePattern {
    std::uint64_t Folded;    // the name in lower case, its first character in the lowest byte
    std::uint64_t CaseBits;  // 0x20 in the bytes of letters
    std::size_t Size;
};

consteval TNamePattern NamePattern(std::string_view capitals) {
    if (capitals.size() > sizeof(std::uint64_t)) {
        throw "a name pattern holds at most 8 characters";
    }
    TNamePattern pattern{0, 0, capitals.size()};
    for (std::size_t i = 0; i < capitals.size(); ++i) {
        const bool isLetter = capitals[i] >= 'A' && capitals[i] <= 'Z';
        const std::uint64_t caseBit = isLetter ? 0x20 : 0;
        pattern.Folded |= (static_cast<std::uint64_t>(capitals[i]) | caseBit) << (8 * i);
        pattern.CaseBits |= caseBit << (8 * i);
    }
    return pattern;
}

bool HasName(std::string_view name, const TNamePattern& pattern) {
    static_assert(std::endian::native == std::endian::little, "byte order of the name word");
    if (name.size() != pattern.Size) {
        return false;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, name.data(), name.size());
    return (word | pattern.CaseBits) == pattern.Folded;
}

TFieldKind KindOf(std::string_view name) {
    // The size picks the one or two names to compare with.
    switch (name.size()) {
        case 3:
            return HasName(name, NamePattern("QTH")) ? TFieldKind::Qth : TFieldKind::Other;
        case 4:
            if (HasName(name, NamePattern("FREQ"))) {
                return TFieldKind::Freq;
            }
            return HasName(name, NamePattern("NAME")) ? TFieldKind::Name : TFieldKind::Other;
        case 7:
            return HasName(name, NamePattern("COMMENT")) ? TFieldKind::Comment : TFieldKind::Other;
        case 8:
            return HasName(name, NamePattern("QSO_DATE")) ? TFieldKind::QsoDate : TFieldKind::Other;
        default:
            return TFieldKind::Other;
    }
}

// The field whose tag stands at Begin, or nothing when its length does not fit an int or its
// value runs past the record.
std::optional<TFieldSpan> FieldAt(std::string_view record, std::size_t begin) {
    const auto tag = AdifTagAt(record, begin);
    if (!tag || tag->ValueLength > INT_MAX) {
        return std::nullopt;
    }
    const std::size_t valueBegin = begin + tag->Size;
    const auto valueLength = static_cast<std::size_t>(tag->ValueLength);
    if (record.size() - valueBegin < valueLength) {
        return std::nullopt;
    }
    return TFieldSpan{begin, tag->Name.size(), valueBegin, valueBegin + valueLength};
}

// Fills in the fields in order and the place of the end marker; false when not well formed.
bool ParseWellFormed(std::string_view record, std::vector<TFieldSpan>& fields,
                     std::size_t& marker) {
    fields.clear();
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
            marker = open;
            return record.find_first_not_of(" \t", open + kEndOfRecord.size()) ==
                   std::string_view::npos;
        }
        const auto field = FieldAt(record, open);
        if (!field || fields.size() == kMostLaidOutFields) {
            return false;
        }
        fields.push_back(*field);
        open = record.find('<', field->ValueBegin);
        if (open < field->End) {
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
    // Comments is where the COMMENT fields are listed.
    TCopiedRecord(std::string_view record, const std::vector<TFieldSpan>& fields, TextBuffer& out,
                  std::vector<const TFieldSpan*>& comments)
        : record_(record), comments_(comments) {
        comments.clear();
        std::size_t copied = 0;
        for (const TFieldSpan& field : fields) {
            const TFieldKind kind = KindOf(Name(field));
            const TFieldSpan*& first = first_[static_cast<std::size_t>(kind)];
            const bool isFirst = first == nullptr;
            if (isFirst) {
                first = &field;
            }
            // Every COMMENT goes, and the first NAME and QTH.
            if (kind == TFieldKind::Comment) {
                comments.push_back(&field);
            } else if (!isFirst || (kind != TFieldKind::Name && kind != TFieldKind::Qth)) {
                continue;
            }
            out += Span(copied, field.Begin);
            copied = field.End;
        }
        copiedUpTo_ = copied;
    }

    std::optional<std::string_view> FirstValue(TFieldKind kind) const {
        const TFieldSpan* field = first_[static_cast<std::size_t>(kind)];
        return field ? std::optional(Value(*field)) : std::nullopt;
    }
    const std::vector<const TFieldSpan*>& Comments() const { return comments_; }
    // Where the text not yet copied begins.
    std::size_t CopiedUpTo() const { return copiedUpTo_; }

    std::string_view Span(std::size_t begin, std::size_t end) const {
        return {record_.data() + begin, end - begin};
    }
    std::string_view Name(const TFieldSpan& field) const {
        return Span(field.Begin + 1, field.Begin + 1 + field.NameSize);
    }
    std::string_view Value(const TFieldSpan& field) const {
        return Span(field.ValueBegin, field.End);
    }

  private:
    std::string_view record_;
    std::array<const TFieldSpan*, kFieldKinds> first_{};
    const std::vector<const TFieldSpan*>& comments_;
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
    layout.WellFormed = ParseWellFormed(record, layout.Fields, layout.Marker);
}

std::optional<bool> RewriteWellFormedRecord(std::string_view record, const TRecordLayout& layout,
                                            const TRewriteOptions& options, TextBuffer& out) {
    if (!layout.WellFormed || options.CommentText.find('<') != std::string::npos) {
        return std::nullopt;
    }
    // Buffers kept from record to record, so they are allocated only once.
    thread_local TextBuffer stepTwoComment;
    thread_local TextBuffer joined;
    thread_local std::vector<const TFieldSpan*> comments;
    stepTwoComment.Clear();
    joined.Clear();

    // The rewritten record is the record's text, moved about, and a few short fields: room for it
    // is made at once, so that the buffer does not double, copying a huge record, as it grows.
    out.Reserve(record.size() + options.CommentText.size() + kRoomForAddedFields);
    TAppendedText appended(out);
    const std::size_t marker = layout.Marker;
    const TCopiedRecord copied(record, layout.Fields, out, comments);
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
    for (const TFieldSpan* comment : copied.Comments()) {
        joined += ' ';
        joined += copied.Value(*comment);
    }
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
