// The merge step: every COMMENT value of a QSO joined into one, runs of blanks shrunk to one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "rewriting/FieldText.h"
#include "text/TextBuffer.h"

namespace corvane {

namespace comment_merge_detail {

// The most digits of a length: those of 2^64 - 1.
inline constexpr std::size_t kMostLengthDigits = 20;

// Writes Length and ">" at Blank - 2, where the merged COMMENT field's opening left two
// places. Its value of Length characters moves from Blank + 1 to right after the ">". Gives
// where the value then ends; there must be room for kMostLengthDigits more characters. For a
// length of 5, "<COMMENT:00 hello" becomes "<COMMENT:5>hello".
std::size_t WriteLengthMovingValue(char* text, std::size_t blank, std::size_t length);

// The first of two blanks side by side in [Begin, End), or End.
const char* FirstBlankPair(const char* begin, const char* end);

// Drops the first blank of every pair of blanks in Text from From on, so each run of blanks
// becomes one. Mostly there is none, and nothing moves; else the text between runs moves piece
// by piece.
template <typename Out>
void ShrinkBlankRuns(Out& text, std::size_t from) {
    char* const begin = text.Data();
    const char* const end = begin + text.Size();
    char* kept = begin + (FirstBlankPair(begin + from, end) - begin);
    for (const char* at = kept; at != end;) {
        *kept++ = ' ';
        at = std::find_if(at, end, [](char c) { return c != ' '; });
        const char* const nextRun = FirstBlankPair(at, end);
        std::memmove(kept, at, static_cast<std::size_t>(nextRun - at));
        kept += nextRun - at;
        at = nextRun;
    }
    text.CutTo(static_cast<std::size_t>(kept - begin));
}

}  // namespace comment_merge_detail

// The merged COMMENT field's value. Joined holds the values as " value" each, in order, and is
// used up: " first  part second" gives "first part second".
std::string_view MergedCommentValue(TextCursor& joined);

// The merged COMMENT field written in place, opened with this: two places for the length.
inline constexpr std::string_view kMergedCommentOpening = "<COMMENT:00";

// Ends the merged COMMENT field that Out holds from Opening on: the opening, then the values as
// " value" each, the first blank where the tag's ">" goes. Out is a TextCursor or a TextRoom.
template <typename Out>
void CloseMergedCommentField(Out& out, std::size_t opening) {
    const std::size_t blank = opening + kMergedCommentOpening.size();
    comment_merge_detail::ShrinkBlankRuns(out, blank + 1);
    const std::size_t length = out.Size() - blank - 1;
    if (length >= 10 && length < 100) {
        WriteTwoDigits(out.Data() + blank - 2, length);
        out.Data()[blank] = '>';
        return;
    }
    // A length of another number of digits: the value moves over in place, so that a value of
    // many megabytes is not held twice.
    out.Extend(comment_merge_detail::kMostLengthDigits);
    out.CutTo(comment_merge_detail::WriteLengthMovingValue(out.Data(), blank, length));
}

}  // namespace corvane
