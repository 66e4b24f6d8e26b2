// The five rewriting steps on a record read once into fields, each step editing the record as the
// step before left it.
#include "rewriting/RecordRewriting.h"

#include <deque>
#include <optional>

#include "adif/FieldWalk.h"
#include "rewriting/BandTable.h"
#include "rewriting/CommentMerge.h"
#include "rewriting/DateFilter.h"
#include "rewriting/FieldKind.h"
#include "rewriting/FieldOperations.h"
#include "rewriting/FieldText.h"
#include "rewriting/FrequencyText.h"
#include "rewriting/NotesField.h"
#include "text/ConversionError.h"
#include "text/TextBuffer.h"

namespace corvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The places of a record's COMMENT fields, in order. A deque holds millions of them without
// moving them as it grows, but takes room even empty: it is made for the first COMMENT.
class TCommentPlaces {
  public:
    void PushBack(const TFieldPlace& place) { Made().push_back(place); }
    void PushFront(const TFieldPlace& place) { Made().push_front(place); }
    bool Empty() const { return !places_ || places_->empty(); }
    // Where there is one.
    std::deque<TFieldPlace>& Places() { return *places_; }
    const std::deque<TFieldPlace>& Places() const { return *places_; }

  private:
    std::deque<TFieldPlace>& Made() {
        if (!places_) {
            places_.emplace();
        }
        return *places_;
    }

    std::optional<std::deque<TFieldPlace>> places_;
};

// The fields that the steps read, from the record's start to its end marker: the first of each
// kind but COMMENT, and every COMMENT.
struct TStepFields {
    TStepFields() noexcept {}  // only the members' own starts: the spans are not zeroed

    std::optional<TFieldSpan> Date;
    std::optional<TFieldSpan> Frequency;
    std::optional<TFieldSpan> Name;
    std::optional<TFieldSpan> Qth;
    TCommentPlaces Comments;
    // The length text of the first COMMENT field whose length is no number.
    std::optional<std::string_view> BadCommentLength;
    bool HasBand = false;
    std::size_t Marker = kNone;  // where the end marker starts
};

void NoteFirst(std::optional<TFieldSpan>& first, const TFieldSpan& field) {
    if (!first) {
        first = field;
    }
}

TStepFields ReadStepFields(std::string_view record) {
    TStepFields fields;
    for (std::size_t at = 0;;) {
        const TNextField next = NextField(record, at);
        if (!next.Field) {
            fields.Marker = next.Marker;
            return fields;
        }
        const TFieldSpan& field = *next.Field;
        switch (KindOf(field.Tag.Name)) {
            case TFieldKind::QsoDate:
                NoteFirst(fields.Date, field);
                break;
            case TFieldKind::Freq:
                NoteFirst(fields.Frequency, field);
                break;
            case TFieldKind::Band:
                fields.HasBand = true;
                break;
            case TFieldKind::Name:
                NoteFirst(fields.Name, field);
                break;
            case TFieldKind::Qth:
                NoteFirst(fields.Qth, field);
                break;
            case TFieldKind::Comment:
                fields.Comments.PushBack(PlaceOf(field));
                if (!field.Tag.Length && !fields.BadCommentLength) {
                    fields.BadCommentLength = field.Tag.LengthText;
                }
                break;
            case TFieldKind::Other:
                break;
        }
        at = field.ValueEnd;
    }
}

// The value of Field, if any, as a step reads it: a length that is no number fails.
std::optional<std::string_view> ValueOf(std::string_view record,
                                        const std::optional<TFieldSpan>& field) {
    if (!field) {
        return std::nullopt;
    }
    if (!field->Tag.Length) {
        throw NotAValidInteger(field->Tag.LengthText);
    }
    return record.substr(field->ValueBegin, field->ValueEnd - field->ValueBegin);
}

// Every field that a step reads has a length that is a number, checked in the order of the
// steps, so that the first one a step would read fails.
void CheckLengths(std::string_view record, const TStepFields& fields) {
    ValueOf(record, fields.Name);
    ValueOf(record, fields.Qth);
    if (fields.BadCommentLength) {
        throw NotAValidInteger(*fields.BadCommentLength);
    }
}

// The record as the steps change it: the fields still to take out move along with the text, and
// new fields go in front of the marker, or at the very front of a record that has none.
class TRecordEdit {
  public:
    TRecordEdit(std::string& record, TStepFields& fields, TMends* mends)
        : record_(record),
          fields_(fields),
          mends_(mends),
          tail_(fields.Marker == kNone ? kNone : record.size() - fields.Marker) {}

    // Where a field goes in front of the marker.
    std::size_t MarkerPlace() const { return tail_ == kNone ? 0 : record_.size() - tail_; }

    // Puts Pieces in at At; gives whether a blank had to keep a marker apart after them.
    bool PutIn(std::size_t at, std::initializer_list<std::string_view> pieces) {
        const TEdit edit = corvane::PutIn(record_, at, pieces);
        Moved(at, edit.Moved);
        return edit.KeptApart;
    }

    // Takes out Field, telling of a marker kept apart by the field's name.
    std::string TakeOut(const TFieldSpan& field, std::string_view name) {
        std::string value(record_, field.ValueBegin, field.ValueEnd - field.ValueBegin);
        const TEdit edit = corvane::TakeOut(record_, field);
        Moved(field.ValueEnd, edit.Moved);
        if (edit.KeptApart) {
            Tell(MarkerKeptApartMend(name));
        }
        return value;
    }

    void Tell(std::string_view text, std::size_t times = 1) {
        if (mends_ != nullptr) {
            // Written into the mend in place: GCC 12 takes a move of a long text for a read past
            // a short string's room.
            TMend& mend = mends_->emplace_back();
            mend.Text = text;
            mend.Times = times;
        }
    }

    std::string& Record() { return record_; }

  private:
    // The places at or after From moved by By.
    void Moved(std::size_t from, std::ptrdiff_t by) {
        const auto shifted = [by](std::size_t& place) {
            place = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place) + by);
        };
        for (std::optional<TFieldSpan>* field : {&fields_.Name, &fields_.Qth}) {
            if (*field && (*field)->Begin >= from) {
                shifted((*field)->Begin);
                shifted((*field)->ValueBegin);
                shifted((*field)->ValueEnd);
            }
        }
        if (fields_.Comments.Empty()) {
            return;
        }
        for (TFieldPlace& comment : fields_.Comments.Places()) {
            if (comment.Begin >= from) {
                shifted(comment.Begin);
                shifted(comment.ValueEnd);
            }
        }
    }

    std::string& record_;
    TStepFields& fields_;
    TMends* mends_;
    std::size_t tail_;  // the characters from the marker on, which no step changes
};

// Step 2: the frequency text and the comment for all QSOs, as a COMMENT field. It goes in
// front of the marker only where that is written "<EOR>", else at the very front: the merge then
// meets it first.
void AddFrequencyComment(TRecordEdit& edit, TStepFields& fields,
                         const std::optional<TFrequency>& frequency,
                         const TRewriteOptions& options) {
    // Written before the record changes: the frequency's digits lie in the record.
    TextBuffer valueText;
    TextCursor value(valueText);
    if (!AppendFrequencyComment(value, frequency, options)) {
        return;
    }
    const std::string field = ComposeField("<COMMENT:", value.View());
    const std::string_view record = edit.Record();
    const bool inCapitals =
        fields.Marker != kNone && record.compare(edit.MarkerPlace(), 5, kEndOfRecord) == 0;
    const std::size_t at = inCapitals ? edit.MarkerPlace() : 0;
    edit.PutIn(at, {field});
    const TFieldPlace comment{at, at + field.size()};
    if (inCapitals) {
        fields.Comments.PushBack(comment);
    } else {
        fields.Comments.PushFront(comment);
    }
}

// Step 4: the first NAME and QTH fields taken out, their values in one NOTES field.
void MoveNameAndQthToNotes(TRecordEdit& edit, const TStepFields& fields) {
    std::optional<std::string> name;
    std::optional<std::string> qth;
    if (fields.Name) {
        name = edit.TakeOut(*fields.Name, "NAME");
    }
    if (fields.Qth) {
        qth = edit.TakeOut(*fields.Qth, "QTH");
    }
    TextBuffer notes;
    TextCursor out(notes);
    AppendNotesField(out, name, qth);
    if (out.Size() != 0) {
        edit.PutIn(edit.MarkerPlace(), {out.View()});
    }
}

// Step 5: every COMMENT field taken out, the frequency step's among them, their values merged into
// one COMMENT field in front of the marker.
void MergeComments(TRecordEdit& edit, const TStepFields& fields) {
    if (fields.Comments.Empty()) {
        return;
    }
    std::string& record = edit.Record();
    // The values, a blank before each, take no more room than their fields.
    TextBuffer joinedText;
    joinedText.Reserve(record.size());
    TextCursor joined(joinedText);
    const std::size_t parted =
        TakeOutEvery(record, fields.Comments.Places(), [&](std::string_view value) {
            joined += ' ';
            joined += value;
        });
    if (parted != 0) {
        edit.Tell(MarkerKeptApartMend("COMMENT"), parted);
    }
    // The tag and the value go in apart, so that a huge value is not copied once more.
    const std::string_view value = MergedCommentValue(joined);
    TextBuffer tagText;
    TextCursor tag(tagText);
    AppendTag(tag, "<COMMENT:", value.size());
    if (edit.PutIn(edit.MarkerPlace(), {tag.View(), value})) {
        edit.Tell(kMergedCommentKeptApartMend);
    }
}

}  // namespace

bool RewriteRecord(std::string& record, const TRewriteOptions& options, TMends* mends) {
    TStepFields fields = ReadStepFields(record);
    if (options.UseDateFilter && !PassesDateFilter(ValueOf(record, fields.Date), options)) {
        return false;
    }
    const std::optional<TFrequency> frequency = ReadFrequency(ValueOf(record, fields.Frequency));
    CheckLengths(record, fields);
    // The band goes by the frequency text of step 2, which the step adds below.
    const std::string_view band =
        !fields.HasBand && frequency ? BandOfFrequency(*frequency) : std::string_view();
    // Mostly a record read step by step is damaged so that it holds none of the fields read.
    if (!frequency && !fields.Name && !fields.Qth && fields.Comments.Empty() &&
        !options.HasComment()) {
        return true;
    }
    TRecordEdit edit(record, fields, mends);
    AddFrequencyComment(edit, fields, frequency, options);
    if (!band.empty()) {
        edit.PutIn(edit.MarkerPlace(), {band});
    }
    MoveNameAndQthToNotes(edit, fields);
    MergeComments(edit, fields);
    return true;
}

}  // namespace corvane
