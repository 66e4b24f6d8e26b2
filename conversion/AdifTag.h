// The ADIF tag "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>", as record assembly and the one-pass
// rewriting recognise it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

struct TAdifTag {
    std::string_view Name;
    std::size_t Size;          // characters from "<" to ">", both included
    std::int64_t ValueLength;  // lengths beyond any record's size are cut to kLongestValue
};

// Lengths longer than any record can hold all mean "the rest of the input".
inline constexpr std::int64_t kLongestValue = std::int64_t{1} << 53;

// The tag standing whole in Text at At (a "<"): a name of characters other than ":", "<" and
// ">", a ":", digits, optionally ":" and a type of such characters, then ">".
std::optional<TAdifTag> AdifTagAt(std::string_view text, std::size_t at);

}  // namespace corvane
