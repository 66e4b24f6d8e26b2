// Rewrites one MixW record into the form DX4WIN imports, or drops it by date.
#pragma once

#include <string>

#include "Mends.h"
#include "RecordLayout.h"
#include "TextBuffer.h"

namespace corvane {

struct TRewriteOptions {
    bool UseDateFilter = false;
    std::string StartDateText;      // YYYYMMDD, first date kept; read only with the filter on
    std::string EndDateText;        // YYYYMMDD, last date kept; read only with the filter on
    std::string CommentText = " ";  // the comment for all QSOs followed by one blank
};

// Edits Record in place and gives true, or gives false when the date filter drops it.
// Fails with "'%s' is not a valid integer value" for a field length that is not a number.
bool RewriteRecord(std::string& record, const TRewriteOptions& options);

// Where RewriteRecordInto left a record it kept.
enum class TRewritten {
    Dropped,   // by the date filter; nothing was appended
    Appended,  // to Out
    InPlace,   // in Record, as the step-by-step rule edits it; nothing was appended
};

// The same, given the record's layout as record assembly found it. A well-formed record is
// appended to Out in one pass; any other goes by the step-by-step rule in place, so that a huge
// broken record is not copied once more. Mends, if given, receives what that rule mended.
TRewritten RewriteRecordInto(std::string& record, const TRecordLayout& layout,
                             const TRewriteOptions& options, TextBuffer& out,
                             TMends* mends = nullptr);

// The rule itself, step by step with a fresh search each time. RewriteRecord gives the same
// result, in one pass for the records whose every "<" starts a whole field or the end marker.
// Mends, if given, receives a line for each end marker that a blank kept from forming.
bool RewriteRecordStepByStep(std::string& record, const TRewriteOptions& options,
                             TMends* mends = nullptr);

}  // namespace corvane
