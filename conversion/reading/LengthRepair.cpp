// Mending value lengths: a value cut at the end marker, a length that counted characters.
#include "reading/LengthRepair.h"

#include <optional>

#include "adif/FieldWalk.h"
#include "adif/Mends.h"
#include "text/TextPrimitives.h"
#include "text/Utf8.h"

namespace corvane {

namespace {

// The record as the repairs change it, with the joins of the record as assembled.
class TRepairedRecord {
  public:
    TRepairedRecord(std::string& text, const std::vector<bool>& joins)
        : text_(text), joins_(joins) {}

    // How far the repairs so far moved the characters after them.
    std::ptrdiff_t Shift() const { return shift_; }

    // Whether a line break was dropped right before character At.
    bool JoinedAt(std::size_t at) const {
        const auto original = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - shift_);
        return original < joins_.size() && joins_[original];
    }

    // Whether the value may end right before At: a blank, a tab, a line break, a "<" or the
    // record's end stands there.
    bool EndsValueAt(std::size_t at) const {
        return at == text_.size() || JoinedAt(at) || EndsAValueBefore(text_[at]);
    }

    // A field's name and length text before WriteLength wrote over the length.
    struct TOldLength {
        std::string Name;
        std::string Claimed;
    };

    // Writes Length in place of Field's length text. The name and the old length are read
    // before the text changes under them.
    TOldLength WriteLength(const TFieldSpan& field, std::size_t length) {
        const std::size_t digits = field.Begin + 1 + field.Tag.Name.size() + 1;
        TOldLength old{std::string(field.Tag.Name), std::string(field.Tag.LengthText)};
        const std::string written = IntToText(static_cast<std::int64_t>(length));
        text_.replace(digits, old.Claimed.size(), written);
        shift_ += static_cast<std::ptrdiff_t>(written.size()) -
                  static_cast<std::ptrdiff_t>(old.Claimed.size());
        return old;
    }

  private:
    std::string& text_;
    const std::vector<bool>& joins_;
    std::ptrdiff_t shift_ = 0;
};

// Where Field's value ends read as Length UTF-8 characters, where the rule above takes them.
std::optional<std::size_t> CharacterCountedEnd(const TRepairedRecord& record, std::string_view text,
                                               const TFieldSpan& field) {
    if (record.EndsValueAt(field.ValueEnd)) {
        return std::nullopt;
    }
    const std::size_t end = Utf8CharactersEnd(text, field.ValueBegin, field.Tag.ValueSize());
    if (end == std::string_view::npos || !record.EndsValueAt(end) ||
        FindEndOfRecordBefore(text, field.ValueBegin, end) != std::string_view::npos) {
        return std::nullopt;
    }
    for (std::size_t at = field.ValueBegin + 1; at < end; ++at) {
        if (record.JoinedAt(at)) {
            return std::nullopt;
        }
    }
    return end;
}

}  // namespace

std::vector<std::string> RepairLengths(std::string& text, const std::vector<bool>& joins) {
    std::vector<std::string> mends;
    TRepairedRecord record(text, joins);
    for (std::size_t at = 0;;) {
        const std::optional<TFieldSpan> field = NextField(text, at).Field;
        if (!field) {
            return mends;
        }
        at = field->ValueEnd;
        if (!field->Tag.Length) {
            continue;
        }
        const std::size_t size = field->ValueEnd - field->ValueBegin;
        if (size < field->Tag.ValueSize()) {
            // Cut by the marker, which ends the walk, or by the end of a record that has none.
            if (IsEndOfRecordAt(text, field->ValueEnd)) {
                const auto old = record.WriteLength(*field, size);
                mends.push_back(LengthCutMend(old.Name, old.Claimed, size));
            }
            return mends;
        }
        if (const auto end = CharacterCountedEnd(record, text, *field)) {
            const std::size_t bytes = *end - field->ValueBegin;
            const std::ptrdiff_t shiftBefore = record.Shift();
            const auto old = record.WriteLength(*field, bytes);
            mends.push_back(CharacterLengthMend(old.Name, old.Claimed, bytes));
            at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*end) + record.Shift() -
                                          shiftBefore);
        }
    }
}

}  // namespace corvane
