// Taking fields out of a record's text and putting new ones in, at places already read. Where
// the text around a field taken out, or a piece put in and the text after it, would join into an
// end marker, a blank keeps them apart: taking NAME out of "<EO<NAME:3>BobR>" gives "<EO R>".
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "adif/FieldWalk.h"

namespace corvane {

// What an edit did to the record: the characters after it moved by Moved.
struct TEdit {
    std::ptrdiff_t Moved;
    bool KeptApart;  // a blank went in to keep a marker from forming
};

// Puts Pieces, one after another, at At.
TEdit PutIn(std::string& record, std::size_t at, std::initializer_list<std::string_view> pieces);

// Takes out the characters of Field, from its tag to its value's end.
TEdit TakeOut(std::string& record, const TFieldSpan& field);

// Where a field stands: from its tag's "<" to its value's end. Two words, so that the places of
// millions of fields take little room. The value starts after the tag, which is read again where
// the field is taken out.
struct TFieldPlace {
    std::size_t Begin;
    std::size_t ValueEnd;
};

inline TFieldPlace PlaceOf(const TFieldSpan& field) {
    return {field.Begin, field.ValueEnd};
}

// Takes out every field at Places in one pass, and hands each value over as it is read. Places
// stand in the record in this order, their tags as they were read. The result is that of
// TakeOut for one field after another, the last first, but linear however many there are.
// Gives the number of blanks put in.
std::size_t TakeOutEvery(std::string& record, const std::deque<TFieldPlace>& places,
                         const std::function<void(std::string_view value)>& onValue);

}  // namespace corvane
