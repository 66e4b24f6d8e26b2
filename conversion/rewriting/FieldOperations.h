// Finding, reading, removing and inserting ADIF fields inside one record text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "adif/AdifTag.h"
#include "adif/TagSearch.h"
#include "text/TextBuffer.h"
#include "text/TextPrimitives.h"

namespace corvane {

struct TFieldLength {
    std::int32_t Length;      // the value's length as written in the tag
    TextPosition ValueStart;  // where the value begins (past the end when the tag is cut off)
};

// ReadFieldLength for the length text at LengthStart (0-based) that is not one or two digits
// and ">".
TFieldLength ReadLongerFieldLength(std::string_view record, std::size_t lengthStart);

// Reads the length of the field whose tag text of TagLength characters stands at TagPosition.
// The length text runs to the next ":" or ">"; a data type indicator is skipped.
// Fails with "'%s' is not a valid integer value" unless the length text is plain digits.
// Inline, as it runs for every field taken out: most tags end in one or two digits and ">",
// which are read at once.
inline TFieldLength ReadFieldLength(std::string_view record, TextPosition tagPosition,
                                    std::ptrdiff_t tagLength) {
    const auto lengthStart = static_cast<std::size_t>(tagPosition - 1 + tagLength);
    if (lengthStart < record.size() && record.size() - lengthStart >= 3) {
        if (const auto shortLength = ShortLengthAt(record.data() + lengthStart)) {
            return {static_cast<std::int32_t>(shortLength->Length),
                    static_cast<TextPosition>(lengthStart + shortLength->Size) + 1};
        }
    }
    return ReadLongerFieldLength(record, lengthStart);
}

// The value of the first field with Tag, read without changing the record.
std::optional<std::string> ReadField(std::string_view record, std::string_view tag);

// Removes the first field with Tag (tag, length, indicator, ">" and value) and gives its value.
// Where the text around the field would join into an end marker, a blank keeps it apart, and
// KeptMarkerApart, if given, tells so.
std::optional<std::string> TakeField(std::string& record, std::string_view tag,
                                     bool* keptMarkerApart = nullptr);

// Removes every field with Tag, first to last, and hands each value over while it is read:
// the same as calling TakeField until it finds nothing, also where cutting out a field joins
// the text around it into a new tag, but in one pass. Gives whether there was any;
// MarkersKeptApart, if given, receives the number of blanks put in to keep markers apart.
bool TakeEveryField(std::string& record, std::string_view tag,
                    const std::function<void(std::string_view value)>& onValue,
                    std::size_t* markersKeptApart = nullptr);

std::string ComposeField(std::string_view tag, std::string_view value);
// Appends what ComposeField gives, without a string of its own.
void AppendField(TextCursor& out, std::string_view tag, std::string_view value);
// Appends Tag, Length and ">": the start of a field whose value of Length characters follows.
void AppendTag(TextCursor& out, std::string_view tag, std::size_t length);
// Writes Length, 10 to 99, as its two digits at At.
void WriteTwoDigits(char* at, std::size_t length);

// Puts Pieces, one after another, right in front of the first "<EOR>" (in any case when AnyCase
// is set), or at the very front when there is none. Where the end of the pieces and the text
// after them would form an end marker (a value ending in "<EO" in front of a record's "R>"), a
// blank keeps them apart; gives whether one did.
bool InsertBeforeEor(std::string& record, std::initializer_list<std::string_view> pieces,
                     bool anyCase);

}  // namespace corvane
