// Reading a record's text as a sequence of fields, from its start to its end marker.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "adif/AdifTag.h"

namespace corvane {

// A field of a record: its tag at Begin, its value from ValueBegin to ValueEnd.
struct TFieldSpan {
    std::size_t Begin;
    TAdifTag Tag;
    std::size_t ValueBegin;
    std::size_t ValueEnd;
};

// Whether a value may end right before C: a blank, a tab, a line break or a "<". A UTF-8 value
// whose length ends before any other character may count characters (reading/LengthRepair.h).
inline bool EndsAValueBefore(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<';
}

// What stands next in a record from a place where no value goes on.
struct TNextField {
    std::optional<TFieldSpan> Field;  // none: the marker or the text's end comes first
    std::size_t Marker;               // where the end marker starts when it came first, else npos
};

// The field at or after At: text up to a "<" that opens a tag, then the tag and its value of
// Length bytes. A "<" that opens no tag is text. A value ends at the first end marker (which ends
// the record wherever it stands, inside a value too) or at the text's end, whatever its length
// says. Text inside a value is never a field: "<NOTES:9><NAME:3>x" holds one field.
inline TNextField NextField(std::string_view record, std::size_t at) {
    for (std::size_t open = FindOpening(record, at); open != std::string_view::npos;
         open = FindOpening(record, open + 1)) {
        if (IsEndOfRecordAt(record, open)) {
            return {std::nullopt, open};
        }
        const auto tag = AdifTagAt(record, open);
        if (!tag) {
            continue;
        }
        const std::size_t valueBegin = open + tag->Size;
        const std::size_t claimedEnd =
            valueBegin + std::min(tag->ValueSize(), record.size() - valueBegin);
        const std::size_t marker = FindEndOfRecordBefore(record, valueBegin, claimedEnd);
        return {TFieldSpan{open, *tag, valueBegin, std::min(marker, claimedEnd)},
                std::string_view::npos};
    }
    return {std::nullopt, std::string_view::npos};
}

}  // namespace corvane
