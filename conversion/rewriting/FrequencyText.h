// The frequency step: a FREQ value becomes "Freq=14 085KHz", the start of the QSO's comment.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#include "rewriting/RewriteOptions.h"
#include "text/TextBuffer.h"

namespace corvane {

// A FREQ value as the frequency step reads it: whole megahertz and three kilohertz digits.
struct TFrequency {
    std::string_view Megahertz;  // the digits before the ".", "0" when there are none
    std::array<char, 3> Kilohertz;

    // Of "Freq=", the megahertz, a blank, the kilohertz and "KHz".
    std::size_t TextSize() const { return 12 + Megahertz.size(); }
};

// The frequency that a FREQ value writes, if any: digits with at most one ".", and blanks around
// them, which some programs count in the length ("14.0850 ").
std::optional<TFrequency> ReadFrequency(std::optional<std::string_view> value);
// Appends its frequency text: "14.08500" gives "Freq=14 085KHz". Out is a TextCursor or a
// TextRoom.
template <typename Out>
void AppendFrequencyText(Out& out, const TFrequency& frequency) {
    constexpr std::string_view kBefore = "Freq=";
    constexpr std::string_view kAfter = "KHz";
    char* at = out.Extend(frequency.TextSize());
    std::memcpy(at, kBefore.data(), kBefore.size());
    at += kBefore.size();
    text_buffer_detail::CopyText(at, frequency.Megahertz);
    at += frequency.Megahertz.size();
    *at++ = ' ';
    std::memcpy(at, frequency.Kilohertz.data(), frequency.Kilohertz.size());
    std::memcpy(at + frequency.Kilohertz.size(), kAfter.data(), kAfter.size());
}
// Appends the value of the COMMENT field that the frequency step adds: the frequency text, then
// a blank and the comment for all QSOs, if any. Gives whether the step adds a field.
bool AppendFrequencyComment(TextCursor& out, const std::optional<TFrequency>& frequency,
                            const TRewriteOptions& options);

}  // namespace corvane
