// The rewriting in one pass, for records where plain text search can only find real fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RecordLayout.h"
#include "RecordRewriting.h"
#include "TextBuffer.h"

namespace corvane {

// Finds the fields of Record and whether it is well formed.
void ParseRecordLayout(std::string_view record, TRecordLayout& layout);

// Appends Record to Out as RewriteRecordStepByStep would rewrite it and gives true, or gives
// false when the date filter drops it. Gives nothing, and appends nothing, unless Layout is the
// record's and well formed and the comment for all QSOs holds no "<".
std::optional<bool> RewriteWellFormedRecord(std::string_view record, const TRecordLayout& layout,
                                            const TRewriteOptions& options, TextBuffer& out);

}  // namespace corvane
