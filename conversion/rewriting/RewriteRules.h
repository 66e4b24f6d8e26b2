// What the rewriting steps compute from field values, shared by both ways of rewriting.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rewriting/RewriteOptions.h"
#include "text/TextBuffer.h"

namespace corvane {

// The date filter over the value of the first QSO_DATE field, if any.
bool PassesDateFilter(std::optional<std::string_view> date, const TRewriteOptions& options);
// A FREQ value as the frequency step reads it: whole megahertz and three kilohertz digits.
struct TFrequency {
    std::string_view Megahertz;  // the digits before the ".", "0" when there are none
    std::array<char, 3> Kilohertz;

    // Of "Freq=", the megahertz, a blank, the kilohertz and "KHz".
    std::size_t TextSize() const { return 12 + Megahertz.size(); }
};

// The frequency a FREQ value, if any, writes: digits with at most one ".", blanks around them.
std::optional<TFrequency> ReadFrequency(std::optional<std::string_view> value);
// Appends its frequency text: "14.08500" gives "Freq=14 085KHz".
void AppendFrequencyText(TextCursor& out, const TFrequency& frequency);
// Appends the value of the COMMENT field that the frequency step adds; gives whether it adds one.
bool AppendFrequencyComment(TextCursor& out, std::optional<std::string_view> frequency,
                            const TRewriteOptions& options);
// The BAND field for the four characters after the first "FREQ=", if they name a band.
std::optional<std::string_view> BandField(std::string_view afterFrequencyText);
// The same where the first "FREQ=" is that of Frequency's text.
std::optional<std::string_view> BandOfFrequency(const TFrequency& frequency);
// Appends the NOTES field (with its trailing blank) for the first NAME and QTH values, if any.
void AppendNotesField(TextCursor& out, std::optional<std::string_view> name,
                      std::optional<std::string_view> qth);
// The merged COMMENT field's value; Joined holds the values as " value" each and is used up.
std::string_view MergedCommentValue(TextCursor& joined);
// The merged COMMENT field written in place, opened with this: two places for the length.
inline constexpr std::string_view kMergedCommentOpening = "<COMMENT:00";
// Ends the merged COMMENT field that Out holds from Opening on: the opening, then the values as
// " value" each, the first blank where the tag's ">" goes.
void CloseMergedCommentField(TextCursor& out, std::size_t opening);

}  // namespace corvane
