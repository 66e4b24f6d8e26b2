// What the rewriting steps compute from field values, shared by both ways of rewriting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RecordRewriting.h"

namespace corvane {

// The date filter over the value of the first QSO_DATE field, if any.
bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options);
// The value of the COMMENT field that the frequency step adds, if it adds one.
std::optional<std::string> FrequencyComment(std::optional<std::string_view> frequency,
                                            const TRewriteOptions& options);
// The BAND field for the four characters after the first "FREQ=", if they name a band.
std::optional<std::string_view> BandField(std::string_view afterFrequencyText);
// The NOTES field (with its trailing blank) for the first NAME and QTH values, if any.
std::optional<std::string> NotesField(std::optional<std::string_view> name,
                                      std::optional<std::string_view> qth);
// The merged COMMENT field from the values joined as " value" each.
std::string MergedCommentField(std::string joinedValues);

}  // namespace corvane
