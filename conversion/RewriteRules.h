// What the rewriting steps compute from field values, shared by both ways of rewriting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RewriteOptions.h"
#include "TextBuffer.h"

namespace corvane {

// The date filter over the value of the first QSO_DATE field, if any.
bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options);
// Appends the value of the COMMENT field that the frequency step adds; gives whether it adds one.
bool AppendFrequencyComment(TextBuffer& out, std::optional<std::string_view> frequency,
                            const TRewriteOptions& options);
// The BAND field for the four characters after the first "FREQ=", if they name a band.
std::optional<std::string_view> BandField(std::string_view afterFrequencyText);
// Appends the NOTES field (with its trailing blank) for the first NAME and QTH values, if any.
void AppendNotesField(TextBuffer& out, std::optional<std::string_view> name,
                      std::optional<std::string_view> qth);
// The merged COMMENT field's value; Joined holds the values as " value" each and is used up.
std::string_view MergedCommentValue(TextBuffer& joined);
// Appends the merged COMMENT field; Joined as for MergedCommentValue.
void AppendMergedCommentField(TextBuffer& out, TextBuffer& joined);

}  // namespace corvane
