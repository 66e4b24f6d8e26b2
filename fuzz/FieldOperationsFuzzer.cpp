// The reading of a record's fields and the edits of its text, on any text: the field walk
// equals a plain reading of the grammar, and taking every field out in one pass equals taking
// them out one by one.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "adif/FieldWalk.h"
#include "rewriting/FieldOperations.h"

namespace {

using corvane::TFieldSpan;

// The fields of Text as the walk gives them.
std::vector<TFieldSpan> Walk(std::string_view text) {
    std::vector<TFieldSpan> fields;
    for (std::size_t at = 0;;) {
        const auto field = corvane::NextField(text, at).Field;
        if (!field) {
            return fields;
        }
        fields.push_back(*field);
        // The next search starts where this value ends, so a "<" inside a value never opens a
        // field of its own.
        at = field->ValueEnd;
    }
}

bool IsMarker(std::string_view text, std::size_t at) {
    // Needs at <= text.size(), or the unsigned difference wraps; both callers test at <
    // text.size() first.
    if (text.size() - at < 5) {
        return false;
    }
    std::string five(text.substr(at, 5));
    for (char& c : five) {
        // Only ASCII letters are folded, whatever the locale, so "<eor>" and "<EoR>" count as the
        // marker too.
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return five == "<EOR>";
}

// The same read character by character, written apart from the walk: a tag is "<", a name and
// a length without ":", "<" or ">", optionally ":" and a type without "<" or ">", then ">".
std::vector<TFieldSpan> ReadPlainly(std::string_view text) {
    std::vector<TFieldSpan> fields;
    const auto endsPart = [](char c) { return c == ':' || c == '<' || c == '>'; };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        // The marker ends the record: fields behind it are not read.
        if (IsMarker(text, at)) {
            break;
        }
        std::size_t p = at + 1;
        while (p < text.size() && !endsPart(text[p])) {
            ++p;
        }
        // An empty name ("<:3>") or a name without a length ("<CALL>") is no tag. The search goes
        // on just one character later, so in "<A<CALL:3>" the inner tag is still found.
        if (p == at + 1 || p == text.size() || text[p] != ':') {
            ++at;
            continue;
        }
        const std::size_t digits = ++p;
        while (p < text.size() && !endsPart(text[p])) {
            ++p;
        }
        const std::size_t lengthEnd = p;
        if (p < text.size() && text[p] == ':') {
            // The type may itself hold ":", so only "<", ">" or the end of the text stops this
            // loop.
            while (++p < text.size() && text[p] != '<' && text[p] != '>') {
            }
        }
        if (p == text.size() || text[p] != '>') {
            ++at;
            continue;
        }
        std::size_t length = 0;
        // An empty length, one with a non-digit or one above 2147483647 still leaves a field, but
        // with an empty value: "<A:>" and "<A:x>" both claim 0 characters.
        bool number = lengthEnd > digits;
        for (std::size_t d = digits; number && d < lengthEnd; ++d) {
            number = text[d] >= '0' && text[d] <= '9';
            length = length * 10 + static_cast<std::size_t>(text[d] - '0');
            number = number && length <= 2147483647;
        }
        const std::size_t valueBegin = p + 1;
        std::size_t valueEnd = valueBegin;
        const std::size_t claimed = number ? length : 0;
        // The value ends at the claimed length, the end of the text or a marker, whichever comes
        // first. "<A:9>xy<EOR>" claims 9, but its value runs from 5 to 7.
        while (valueEnd < text.size() && valueEnd - valueBegin < claimed &&
               !IsMarker(text, valueEnd)) {
            ++valueEnd;
        }
        TFieldSpan field{at, {}, valueBegin, valueEnd};
        // digits is the position after the first ":", so the 2 takes off "<" and ":". For
        // "<CALL:3>" at 0, digits is 6 and the name has 4 characters.
        field.Tag.Name = text.substr(at + 1, digits - at - 2);
        fields.push_back(field);
        at = valueEnd;
    }
    return fields;
}

bool SameFields(const std::vector<TFieldSpan>& a, const std::vector<TFieldSpan>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Of the tag only the name is compared, as the plain reading fills in nothing else of it.
        if (a[i].Begin != b[i].Begin || a[i].ValueBegin != b[i].ValueBegin ||
            a[i].ValueEnd != b[i].ValueEnd || a[i].Tag.Name != b[i].Tag.Name) {
            return false;
        }
    }
    return true;
}

void Move(TFieldSpan& field, std::ptrdiff_t by) {
    // The sum is made in signed numbers because a field can move towards the start of the text,
    // with a negative shift.
    field.Begin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(field.Begin) + by);
    field.ValueBegin = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(field.ValueBegin) + by);
    field.ValueEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(field.ValueEnd) + by);
}

}  // namespace

// The entry point that libFuzzer calls for each input. The first byte chooses which fields are
// taken out, the rest is the text; a broken rule ends in abort, which the fuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const std::uint8_t every = input.TakeByte();
    const std::string text(input.Rest());
    const std::vector<TFieldSpan> fields = Walk(text);
    if (!SameFields(fields, ReadPlainly(text))) {
        std::abort();
    }
    // Take out every Nth field, as the merge takes every COMMENT.
    std::vector<TFieldSpan> taken;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The step is 1 to 4, and the first field is always among those taken. A byte of 6 gives a
        // step of 3: fields 0, 3, 6 and so on.
        if (i % (every % 4 + 1) == 0) {
            taken.push_back(fields[i]);
        }
    }
    std::string onePass = text;
    std::vector<std::string> values;
    std::deque<corvane::TFieldPlace> places;
    std::transform(taken.begin(), taken.end(), std::back_inserter(places), corvane::PlaceOf);
    // The places hold positions in the unedited text, which onePass still equals here. Each value
    // is copied into a string, as it is compared only after onePass has been edited.
    const std::size_t blanks = corvane::TakeOutEvery(
        onePass, places, [&](std::string_view value) { values.emplace_back(value); });
    std::string oneByOne = text;
    std::size_t blanksOneByOne = 0;
    std::vector<TFieldSpan> left = taken;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Read before the edit below removes it. The values of the one pass must also come in the
        // order of the fields.
        if (values[i] != std::string_view(oneByOne).substr(left[i].ValueBegin,
                                                           left[i].ValueEnd - left[i].ValueBegin)) {
            std::abort();
        }
        const corvane::TEdit edit = corvane::TakeOut(oneByOne, left[i]);
        blanksOneByOne += edit.KeptApart ? 1 : 0;
        // Each edit shifts what lies behind it, so the spans still to come must follow before they
        // are used on the shortened text. Those already taken out are not needed again.
        for (std::size_t later = i + 1; later < left.size(); ++later) {
            Move(left[later], edit.Moved);
        }
    }
    // Besides the text, the count returned by the one pass must equal the number of single edits
    // that report KeptApart.
    if (onePass != oneByOne || blanks != blanksOneByOne) {
        std::abort();
    }
    return 0;
}
