// The first record of a source's bytes, taken by the fast scan, and as a run reads it without
// that scan: assembled from its lines and rewritten step by step. The tests and the fuzz targets
// hold the one against the other.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "adif/Mends.h"
#include "reading/RecordAssembler.h"
#include "rewriting/FastRewrite.h"
#include "rewriting/RecordRewriting.h"

namespace corvane::first_record {

using TOutcome = TFastRecord::TOutcome;

struct TFirstRecord {
    TOutcome Outcome;         // InputEnded: the bytes hold no record
    std::size_t Size;         // the bytes up to where the next record starts
    std::int64_t LineBreaks;  // among them
    std::string Written;      // the rewritten record, when kept
    // What reading and rewriting mended, each on the line it is told on (the bytes' first is 1).
    std::vector<std::string> Mends = {};
    bool operator==(const TFirstRecord&) const = default;
};

inline std::string MendLine(std::int64_t line, std::string_view mend) {
    return std::to_string(line) + ": " + std::string(mend);
}

inline std::ostream& operator<<(std::ostream& out, const TFirstRecord& record) {
    out << static_cast<int>(record.Outcome) << " size " << record.Size << " breaks "
        << record.LineBreaks << " '" << record.Written << "'";
    for (const std::string& mend : record.Mends) {
        out << " [" << mend << "]";
    }
    return out;
}

// What the fast scan gave for a record, with the text it wrote. The scan mends nothing: a
// record that needs a mend is the step-by-step rule's.
inline TFirstRecord FromScan(const TFastRecord& record, std::string_view written) {
    return {record.Outcome, record.Size, record.LineBreaks, std::string(written)};
}

// By the fast scan, with the bytes held as the window holds them: a "<" and padding after them.
inline TFirstRecord Scanned(std::string_view bytes, bool inputEnded,
                            const TRewriteOptions& options) {
    std::string held(bytes);
    held += '<';
    held.append(kScanPadding, '\0');
    TextBuffer out;
    FastRewriter rewriter(options);
    const TFastRecord record =
        rewriter.Rewrite(std::string_view(held.data(), bytes.size()), inputEnded, out);
    return FromScan(record, out.View());
}

// By record assembly and the step-by-step rule; fails as RewriteRecord does.
inline TFirstRecord Assembled(std::string_view bytes, const TRewriteOptions& options) {
    TFirstRecord result{TOutcome::InputEnded, bytes.size(), 0, {}};
    RecordAssembler assembler(
        [&](const RecordAssembler::TRecord& record) {
            TMends mends;
            const bool kept = RewriteRecord(record.Text, options, &mends);
            result.Outcome = kept ? TOutcome::Kept : TOutcome::Dropped;
            result.Written = kept ? record.Text : std::string();
            for (const TMend& mend : mends) {
                result.Mends.insert(result.Mends.end(), mend.Times,
                                    MendLine(record.Line, mend.Text));
            }
        },
        [&](std::int64_t line, std::string_view mend) {
            result.Mends.push_back(MendLine(line, mend));
        });
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
        const bool crLf = end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n';
        const std::size_t breakSize = end == bytes.size() ? 0 : crLf ? 2 : 1;
        const LineBreak lineBreak = breakSize == 0       ? LineBreak::None
                                    : crLf               ? LineBreak::CarriageReturnLineFeed
                                    : bytes[end] == '\r' ? LineBreak::CarriageReturn
                                                         : LineBreak::LineFeed;
        const std::size_t next =
            assembler.AddLine(bytes.substr(at, end - at), lineBreak, result.LineBreaks + 1);
        if (next != RecordAssembler::kRecordGoesOn) {
            result.Size = at + next;
            return result;
        }
        at = end + breakSize;
        result.LineBreaks += breakSize == 0 ? 0 : 1;
    }
    assembler.Finish();
    return result;
}

}  // namespace corvane::first_record
