// Rewrites one MixW record into the form DX4WIN imports, or drops it by date.
#pragma once

#include <string>

#include "adif/Mends.h"
#include "rewriting/RewriteOptions.h"

namespace corvane {

// Edits Record in place by the five steps, each with a fresh search of the record as the step
// before left it, and gives true, or gives false when the date filter drops it. Fails with
// "'%s' is not a valid integer value" for a field length that is not a number. Mends, if given,
// receives a line for each end marker that a blank kept from forming.
bool RewriteRecord(std::string& record, const TRewriteOptions& options, TMends* mends = nullptr);

}  // namespace corvane
