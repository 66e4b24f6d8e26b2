// Searching a text for a tag such as "<NAME:" or "FREQ=", letters in any case.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/TextPrimitives.h"

namespace corvane {

// Position of Tag (written in capitals) in Record, letters compared in any case; 0 if absent.
TextPosition FindTag(std::string_view record, std::string_view tag);
// The same search from the 0-based index From; gives a 0-based index or npos.
std::size_t FindTagFrom(std::string_view text, std::string_view tag, std::size_t from);

}  // namespace corvane
