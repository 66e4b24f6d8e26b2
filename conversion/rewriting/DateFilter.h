// The date filter: a QSO is kept when the date of its first QSO_DATE field lies in the range.
#pragma once

#include <optional>
#include <string_view>

#include "rewriting/RewriteOptions.h"

namespace corvane {

// Whether Date, the value of the record's first QSO_DATE field if any, passes the filter of
// Options: eight digits from the start date to the end date, both included. The digits are
// compared as text, so a typo such as 20070229 is kept where the range holds it.
bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options);

}  // namespace corvane
