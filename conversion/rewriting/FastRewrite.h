// The one scan: the rewriting of a sound record in one pass over the source's own bytes, written
// straight to the output. It gives what record assembly and the step-by-step rule would give,
// without either, and leaves every other record to them (rewriting/RecordScan.h tells which).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "adif/Mends.h"
#include "rewriting/RunComment.h"
#include "text/ProcessorFeatures.h"
#include "text/TextBuffer.h"

namespace corvane {

// Zero bytes that must follow the bytes handed to FastRewriter, after the "<" that ends them:
// the scan looks at sixty-four places at a time, and meets no stop there.
inline constexpr std::size_t kScanPadding = 64;

struct TFastRecord {
    enum class TOutcome : std::uint8_t {
        Kept,        // the rewritten record was appended to the output
        Dropped,     // by the date filter; nothing was appended
        InputEnded,  // nothing but blanks, tabs and line breaks was left
        NeedsMore,   // the record runs on past the bytes at hand
        NotTaken,    // the record is for the step-by-step rule; nothing was appended
    };
    TOutcome Outcome;
    std::size_t Size;         // the bytes taken: Kept, Dropped and InputEnded
    std::int64_t LineBreaks;  // among them
};

// What a run of records rewritten one after the other gave.
struct TFastRun {
    TFastRecord::TOutcome Stop;  // of the record it stopped at; Kept: the output was full
    std::size_t Size;            // the bytes taken by the records rewritten or dropped
    std::int64_t LineBreaks;     // among them
    std::int64_t Written;        // records appended to the output
};

// What the scans of a run's records share.
struct TScanShared {
    const TRunComment& Comment;
    std::size_t LongestTextInFront;  // a record with more in front of its first "<" is not taken
    // The COMMENT values of the record scanned, kept from record to record so that the room is
    // allocated only while records grow.
    std::vector<std::string_view>& Comments;
};

class FastRewriter {
  public:
    explicit FastRewriter(const TRewriteOptions& options,
                          std::size_t longestTextInFront = kLongestTextInFront);
    // It shares its own members with its scans.
    FastRewriter(const FastRewriter&) = delete;
    FastRewriter& operator=(const FastRewriter&) = delete;

    // Rewrites the record that starts at the start of Bytes, appending it to Out without its line
    // end. InputEnded: no bytes follow Bytes in the source. Bytes must be followed by a "<" and
    // kScanPadding zero bytes.
    TFastRecord Rewrite(std::string_view bytes, bool inputEnded, TextBuffer& out);
    // The same for the records one after the other from the start of Bytes, each followed by
    // CR LF: one call for many records, which are mostly short. It stops where a record is not
    // taken or asks for more bytes, where the input ends, or once Out holds OutLimit characters.
    TFastRun RewriteRecords(std::string_view bytes, bool inputEnded, TextBuffer& out,
                            std::size_t outLimit);

  private:
    TRunComment comment_;
    TScanWidth width_;  // the scan that this processor runs
    std::vector<std::string_view> comments_;
    TScanShared shared_;
};

}  // namespace corvane
