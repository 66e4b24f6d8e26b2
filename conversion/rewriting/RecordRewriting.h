// Rewrites one MixW record into the form DX4WIN imports, or drops it by date.
#pragma once

#include <string>

#include "adif/Mends.h"
#include "rewriting/RewriteOptions.h"

namespace corvane {

// Edits Record in place by the five steps and gives true, or gives false when the date filter
// drops it. The record is read once into fields (adif/FieldWalk.h): a tag inside a value is no
// field, and only fields count. Fails with "'%s' is not a valid integer value" where a field
// that a step reads has a length that is no number. Mends, if given, receives a line for each
// end marker that a blank kept from forming.
bool RewriteRecord(std::string& record, const TRewriteOptions& options, TMends* mends = nullptr);

}  // namespace corvane
