// The rewriting in one pass, for records where plain text search can only find real fields.
#pragma once

#include <optional>
#include <string>

#include "RecordRewriting.h"

namespace corvane {

// Rewrites Record as RewriteRecordStepByStep would and gives kept or dropped; gives nothing,
// leaving Record unchanged, unless every "<" in it starts a whole field whose value holds no
// "<", the one end marker "<EOR>" is in capitals with only blanks and tabs after it, and the
// comment for all QSOs holds no "<".
std::optional<bool> RewriteWellFormedRecord(std::string& record, const TRewriteOptions& options);

}  // namespace corvane
