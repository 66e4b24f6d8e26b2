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

constexpr TNamePattern kComment = NamePattern("COMMENT");

TFieldKind KindOf(std::string_view name) {
    static constexpr std::pair<TNamePattern, TFieldKind> kKinds[] = {
        {NamePattern("QSO_DATE"), TFieldKind::QsoDate},
        {NamePattern("FREQ"), TFieldKind::Freq},
        {NamePattern("NAME"), TFieldKind::Name},
        {NamePattern("QTH"), TFieldKind::Qth},
        {kComment, TFieldKind::Comment},
    };
    for (const auto& [pattern, kind] : kKinds) {
        if (HasName(name, pattern)) {
            return kind;
        }
    }
    return TFieldKind::Other;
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

// The parsed record with the first field of every kind found in one pass.
class TParsedRecord {
  public:
    TParsedRecord(std::string_view record, const std::vector<TFieldSpan>& fields)
        : record_(record) {
        for (const TFieldSpan& field : fields) {
            const TFieldSpan*& first = first_[static_cast<std::size_t>(KindOf(Name(field)))];
            if (first == nullptr) {
                first = &field;
            }
        }
    }

    const TFieldSpan* First(TFieldKind kind) const {
        return first_[static_cast<std::size_t>(kind)];
    }
    std::optional<std::string_view> FirstValue(TFieldKind kind) const {
        const TFieldSpan* field = First(kind);
        return field ? std::optional(Value(*field)) : std::nullopt;
    }
    std::string_view Name(const TFieldSpan& field) const {
        return record_.substr(field.Begin + 1, field.NameSize);
    }
    std::string_view Value(const TFieldSpan& field) const {
        return record_.substr(field.ValueBegin, field.End - field.ValueBegin);
    }

  private:
    std::string_view record_;
    std::array<const TFieldSpan*, kFieldKinds> first_{};
};

// The four characters after the first "FREQ=" in the record as the band step sees it, given as
// pieces in their order there.
std::optional<std::string> AfterFirstFrequencyText(std::span<const std::string_view> pieces) {
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        const auto found = FindTagFrom(pieces[piece], "FREQ=", 0);
        if (found == std::string_view::npos) {
            continue;
        }
        std::string after(pieces[piece].substr(found + 5, 4));
        for (std::size_t next = piece + 1; next < pieces.size() && after.size() < 4; ++next) {
            after += pieces[next].substr(0, 4 - after.size());
        }
        return after;
    }
    return std::nullopt;
}

}  // namespace

void ParseRecordLayout(std::string_view record, TRecordLayout& layout) {
    layout.WellFormed = ParseWellFormed(record, layout.Fields, layout.Marker);
}

std::optional<bool> RewriteWellFormedRecord(std::string& record, const TRecordLayout& layout,
                                            const TRewriteOptions& options) {
    if (!layout.WellFormed || options.CommentText.find('<') != std::string::npos) {
        return std::nullopt;
    }
    const std::vector<TFieldSpan>& fields = layout.Fields;
    const std::size_t marker = layout.Marker;
    const TParsedRecord parsed(record, fields);
    if (options.UseDateFilter &&
        !PassesDateFilter(parsed.FirstValue(TFieldKind::QsoDate), options)) {
        return false;
    }

    // Buffers kept from record to record, so they are allocated only once.
    thread_local std::string stepTwoComment;
    thread_local std::string stepTwoField;
    thread_local std::string joinedComments;
    thread_local std::string rewritten;
    stepTwoComment.clear();
    stepTwoField.clear();
    joinedComments.clear();
    rewritten.clear();

    const bool addsComment =
        AppendFrequencyComment(stepTwoComment, parsed.FirstValue(TFieldKind::Freq), options);
    if (addsComment) {
        AppendField(stepTwoField, "<COMMENT:", stepTwoComment);
    }

    // The frequency step's field holds a tag, a frequency text and the comment for all QSOs,
    // which ends in a blank: only that comment can hold a "BAND:".
    const bool stepTwoHasBand =
        addsComment && FindTagFrom(options.CommentText, "BAND:", 0) != std::string_view::npos;
    // The frequency step looks for the marker in capitals only: without them its field goes
    // to the front of the record, and the steps after it meet that field first.
    const bool stepTwoInFront = record.compare(marker, kEndOfRecord.size(), kEndOfRecord) != 0;
    std::optional<std::string_view> band;
    if (!stepTwoHasBand && FindTagFrom(record, "BAND:", 0) == std::string_view::npos) {
        const std::string_view before = std::string_view(record).substr(0, marker);
        const std::string_view from = std::string_view(record).substr(marker);
        const std::string_view inFront[] = {stepTwoField, record};
        const std::string_view atMarker[] = {before, stepTwoField, from};
        const auto after =
            stepTwoInFront ? AfterFirstFrequencyText(inFront) : AfterFirstFrequencyText(atMarker);
        if (after) {
            band = BandField(*after);
        }
    }

    const TFieldSpan* const name = parsed.First(TFieldKind::Name);
    const TFieldSpan* const qth = parsed.First(TFieldKind::Qth);
    const auto joinStepTwoComment = [&] {
        if (addsComment) {
            joinedComments += ' ';
            joinedComments += stepTwoComment;
        }
    };
    if (stepTwoInFront) {
        joinStepTwoComment();
    }
    std::size_t copied = 0;
    for (const TFieldSpan& field : fields) {
        const bool isComment = HasName(parsed.Name(field), kComment);
        if (&field != name && &field != qth && !isComment) {
            continue;
        }
        if (isComment) {
            joinedComments += ' ';
            joinedComments += parsed.Value(field);
        }
        rewritten.append(record, copied, field.Begin - copied);
        copied = field.End;
    }
    rewritten.append(record, copied, marker - copied);
    if (band) {
        rewritten += *band;
    }
    AppendNotesField(rewritten, parsed.FirstValue(TFieldKind::Name),
                     parsed.FirstValue(TFieldKind::Qth));
    if (!stepTwoInFront) {
        joinStepTwoComment();
    }
    if (!joinedComments.empty()) {
        AppendMergedCommentField(rewritten, joinedComments);
    }
    rewritten.append(record, marker);
    record.swap(rewritten);
    return true;
}

}  // namespace corvane
