// The notes step: the first NAME and QTH values become one NOTES field, "name,qth".
#pragma once

#include <optional>
#include <string_view>

#include "rewriting/FieldText.h"
#include "text/TextBuffer.h"

namespace corvane {

// Appends the NOTES field, with the blank after it, for the first NAME and QTH values, if any:
// "name,qth", "name," or ",qth". Out is a TextCursor or a TextRoom.
template <typename Out>
void AppendNotesField(Out& out, std::optional<std::string_view> name,
                      std::optional<std::string_view> qth) {
    if (!name && !qth) {
        return;
    }
    const std::string_view nameText = name.value_or("");
    const std::string_view qthText = qth.value_or("");
    AppendTag(out, "<NOTES:", nameText.size() + 1 + qthText.size());
    char* at = out.Extend(nameText.size() + qthText.size() + 2);
    text_buffer_detail::CopyText(at, nameText);
    at += nameText.size();
    *at++ = ',';
    text_buffer_detail::CopyText(at, qthText);
    at[qthText.size()] = ' ';
}

}  // namespace corvane
