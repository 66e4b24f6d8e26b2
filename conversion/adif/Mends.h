// What reading and rewriting mend in a broken record, in the words the user is told.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A mend of a record, made Times times over: a broken record can need the same mend at every
// field, and is told of without a copy of the words for each.
struct TMend {
    std::string Text;
    std::size_t Times = 1;
    bool operator==(const TMend&) const = default;
};
// The mends of one record, in the order they were made.
using TMends = std::vector<TMend>;

// A field whose length claimed its QSO's end marker for its value.
std::string LengthCutMend(std::string_view field, std::string_view claimed, std::size_t written);
// A UTF-8 value whose length counted its characters, not its bytes.
std::string CharacterLengthMend(std::string_view field, std::string_view claimed,
                                std::size_t written);
inline constexpr std::string_view kMarkerJoinedMend = "an <EOR> split over two lines was joined";
// Taking out Field would have joined the text around it into an end marker.
std::string MarkerKeptApartMend(std::string_view field);
// The merged COMMENT, put in front of a QSO without an end marker, would have formed one with the
// text after it.
inline constexpr std::string_view kMergedCommentKeptApartMend =
    "the merged COMMENT would have joined the text after it into an <EOR>: a blank keeps them "
    "apart";
inline constexpr std::string_view kTextLeftOutMend =
    "text after the last QSO holds no field and was left out";

// Text in front of a record's first "<" is held up to this many bytes of the source. A longer
// one is no QSO's: it is left out, so that no stretch of a damaged log is held whole that is
// never written (a padding of NUL bytes, a closing remark on every line).
inline constexpr std::size_t kLongestTextInFront = std::size_t{1} << 20;
inline constexpr std::string_view kFrontTextLeftOutMend =
    "more than a megabyte of text in front of the QSO holds no field and was left out";

}  // namespace corvane
