// The rewriting of a well-formed record in one scan of the source's own bytes, written straight
// to the output: what record assembly and the step-by-step rule would give, without either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rewriting/RewriteOptions.h"
#include "text/ProcessorFeatures.h"
#include "text/TextBuffer.h"

namespace corvane {

// Zero bytes that must follow the bytes handed to FastRewriter, after the "<" that ends them:
// the scan looks at sixty-four places at a time, and meets no stop there.
inline constexpr std::size_t kScanPadding = 64;

struct TFastRecord {
    enum class TOutcome : std::uint8_t {
        Kept,        // the rewritten record was appended to the output, without its line end
        Dropped,     // by the date filter; nothing was appended
        InputEnded,  // nothing but blanks, tabs and line breaks was left
        NeedsMore,   // the record runs on past the bytes at hand
        NotTaken,    // the record is not of the kind this scan takes; nothing was appended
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

// Takes the records whose every "<" starts a whole field "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>"
// (no "=", CR or LF in the tag, a length up to 2147483647, no "<" in the value) or is the end
// marker, whole or cut by line breaks, with blanks, tabs, line breaks and text that no step
// reads otherwise between the fields and in front of them (the top of FastRewrite.cpp tells
// which). Line breaks there are dropped; a value keeps its own. Every other record is left to
// record assembly and the step-by-step rule, as are the few whose band would need the record's
// start.
class FastRewriter {
  public:
    explicit FastRewriter(const TRewriteOptions& options);

    // Rewrites the record that starts at the start of Bytes, appending it to Out. InputEnded: no
    // bytes follow Bytes in the source. Bytes must be followed by a "<" and kScanPadding zero
    // bytes.
    TFastRecord Rewrite(std::string_view bytes, bool inputEnded, TextBuffer& out);
    // The same for the records one after the other from the start of Bytes, each followed by
    // CR LF, until one is not taken or asks for more bytes, the input ends, or Out holds
    // OutLimit characters: one call for many records, which are mostly short.
    TFastRun RewriteRecords(std::string_view bytes, bool inputEnded, TextBuffer& out,
                            std::size_t outLimit);
    // A mend of a record that the scan made as assembly or the step-by-step rule makes it,
    // told of Times times on the line of the record's first text: LineBreaks after the start of
    // the bytes scanned.
    struct TMendMade {
        std::int64_t LineBreaks;
        std::string_view Text;
        std::size_t Times;
    };
    // The mends of the records of the last Rewrite or RewriteRecords, in order: an end marker cut
    // by a line break joined, a marker kept apart where a COMMENT was taken out.
    std::span<const TMendMade> Mends() const { return scratch_.Mends; }

    // What the comment for all QSOs means for every record of the run, worked out once.
    struct TRunComment {
        const TRewriteOptions& Options;
        bool Given;                  // not a single blank
        bool HasBandText;            // "BAND:" in it
        std::size_t FrequencyText;   // where "FREQ=" is in it; npos for nowhere
        std::string AloneMerged;     // the merged COMMENT value of a record with no other comment
        std::string AfterFrequency;  // what follows the frequency text in such a merged value
        std::string AfterBlank;      // the comment for all QSOs after a blank; empty without one
    };

    // What the scan of one record keeps aside, from record to record, so that it is allocated
    // only while records grow.
    struct TScratch {
        std::vector<std::string_view> Comments;
        std::vector<TMendMade> Mends;
    };

  private:
    TRunComment comment_;
    bool takesRecords_;
    TScanWidth width_;  // the scan that this processor runs
    TScratch scratch_;
};

}  // namespace corvane
