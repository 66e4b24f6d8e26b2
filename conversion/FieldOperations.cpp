// Field operations over a record text; every position is found afresh on the current text.
#include "FieldOperations.h"

#include <algorithm>

#include "ConversionError.h"

namespace corvane {

namespace {

bool IsPlainDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct TLocatedField {
    TextPosition TagPosition;
    TFieldLength Length;
};

std::optional<TLocatedField> LocateField(std::string_view record, std::string_view tag) {
    const TextPosition position = FindTag(record, tag);
    if (position == 0) {
        return std::nullopt;
    }
    return TLocatedField{
        position, ReadFieldLength(record, position, static_cast<std::ptrdiff_t>(tag.size()))};
}

}  // namespace

TextPosition FindTag(std::string_view record, std::string_view tag) {
    if (tag.empty() || tag.size() > record.size()) {
        return 0;
    }
    const auto sameLetter = [](char recordChar, char tagChar) {
        return UpperAscii(recordChar) == tagChar;
    };
    const auto found =
        std::search(record.begin(), record.end(), tag.begin(), tag.end(), sameLetter);
    return found == record.end() ? 0 : (found - record.begin()) + 1;
}

TFieldLength ReadFieldLength(std::string_view record, TextPosition tagPosition,
                             std::ptrdiff_t tagLength) {
    const auto lengthStart = static_cast<std::size_t>(tagPosition - 1 + tagLength);
    const auto lengthEnd = std::min(record.find_first_of(":>", lengthStart), record.size());
    const std::string_view lengthText = record.substr(lengthStart, lengthEnd - lengthStart);
    if (!IsPlainDigits(lengthText)) {
        throw NotAValidInteger(lengthText);
    }
    const std::int32_t length = TextToInt(lengthText);

    const auto closingBracket = record.find('>', lengthEnd);
    const auto valueStart =
        closingBracket == std::string_view::npos ? record.size() : closingBracket + 1;
    return TFieldLength{length, static_cast<TextPosition>(valueStart) + 1};
}

std::optional<std::string> ReadField(std::string_view record, std::string_view tag) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    return TextCopy(record, field->Length.ValueStart, field->Length.Length);
}

std::optional<std::string> TakeField(std::string& record, std::string_view tag) {
    const auto field = LocateField(record, tag);
    if (!field) {
        return std::nullopt;
    }
    std::string value = TextCopy(record, field->Length.ValueStart, field->Length.Length);
    // The value is what the record holds of it, so this cannot overflow however long it claims.
    const auto valueLength = static_cast<std::ptrdiff_t>(value.size());
    TextDelete(record, field->TagPosition,
               field->Length.ValueStart - field->TagPosition + valueLength);
    return value;
}

std::string ComposeField(std::string_view tag, std::string_view value) {
    std::string field(tag);
    field += IntToText(static_cast<std::int64_t>(value.size()));
    field += '>';
    field += value;
    return field;
}

void InsertBeforeEor(std::string& record, std::string_view piece, bool anyCase) {
    const TextPosition position = anyCase ? FindTag(record, "<EOR>") : TextPos("<EOR>", record);
    TextInsert(piece, record, position);
}

}  // namespace corvane
