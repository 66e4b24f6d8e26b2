// The rewriting in one pass, for records where plain text search can only find real fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RecordLayout.h"
#include "RecordRewriting.h"

namespace corvane {

// Finds the fields of Record and whether it is well formed.
void ParseRecordLayout(std::string_view record, TRecordLayout& layout);

// Rewrites Record as RewriteRecordStepByStep would and gives kept or dropped; gives nothing,
// leaving Record unchanged, unless Layout is the record's and well formed and the comment for
// all QSOs holds no "<".
std::optional<bool> RewriteWellFormedRecord(std::string& record, const TRecordLayout& layout,
                                            const TRewriteOptions& options);

}  // namespace corvane
