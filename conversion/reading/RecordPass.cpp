// The record pass: the one scan over as many records as it takes at a time, assembly and the
// step-by-step rule for the one it stops at.
#include "reading/RecordPass.h"

#include <algorithm>

#include "adif/AdifTag.h"
#include "reading/LinePieces.h"
#include "rewriting/RecordRewriting.h"

namespace corvane {

namespace {

// The window's bytes go to the one scan as they are.
static_assert(SourceWindow::kPadding >= kScanPadding);

constexpr std::int64_t kInputEnded = -1;
// What the output holds before it is written: about what a block of the source gives.
constexpr std::size_t kOutputBlock = std::size_t{1} << 20;
// The most records assembled one after the other before the scan is tried again.
constexpr std::size_t kMostAssembledInARow = 64;

}  // namespace

RecordPass::RecordPass(SourceWindow& window, OutputFile& output, const TRewriteOptions& options,
                       RecordPassReport& report, const TReadSettings& reading)
    : window_(window),
      output_(output),
      options_(options),
      report_(report),
      fastScan_(reading.FastScan),
      longestScanned_(static_cast<std::int64_t>(reading.LongestScannedRecord)),
      longestTextInFront_(static_cast<std::int64_t>(reading.LongestTextInFront)),
      fast_(options, reading.LongestTextInFront),
      assembler_([this](const RecordAssembler::TRecord& record) { Rewrite(record); },
                 [this](std::int64_t line, std::string_view mend) { report_.Mended(line, mend); },
                 reading.LongestTextInFront) {}

std::int64_t RecordPass::Run(std::int64_t start, std::int64_t line) {
    line_ = line;
    // Records assembled before the scan is tried again: where it takes none of them, as in a log
    // damaged throughout, it is tried after twice as many as before, up to a limit.
    std::size_t assembled = 1;
    for (std::int64_t at = start;;) {
        if (fastScan_) {
            const std::int64_t scanned = ScanFast(at);
            if (scanned == kInputEnded) {
                break;
            }
            assembled = scanned == at ? std::min(2 * assembled, kMostAssembledInARow) : 1;
            at = scanned;
        }
        for (std::size_t record = 0; record != assembled; ++record) {
            const auto next = Assemble(at);
            if (!next) {
                return written_;
            }
            at = *next;
        }
    }
    return written_;
}

std::int64_t RecordPass::LinesRead() const {
    if (window_.End() == 0) {
        return 0;
    }
    return window_.EndsInLineBreak() ? line_ - 1 : line_;
}

// The one scan of the records from At: where the first record it does not take starts, or
// kInputEnded.
std::int64_t RecordPass::ScanFast(std::int64_t at) {
    for (;;) {
        const TFastRun run = fast_.RewriteRecords(window_.From(at), window_.Ended(),
                                                  output_.LineBuffer(), kOutputBlock);
        at += static_cast<std::int64_t>(run.Size);
        line_ += run.LineBreaks;
        written_ += run.Written;
        output_.WriteIfFull();
        if (run.Stop == TFastRecord::TOutcome::InputEnded) {
            return kInputEnded;
        }
        if (run.Size > 0) {  // the line where the reading stands is read only once entered
            report_.Read(line_, at);
        }
        switch (run.Stop) {
            case TFastRecord::TOutcome::NeedsMore:
                if (!ReadToRecordEnd(at)) {
                    return at;
                }
                break;
            case TFastRecord::TOutcome::NotTaken:
                return at;
            case TFastRecord::TOutcome::InputEnded:
            case TFastRecord::TOutcome::Kept:
            case TFastRecord::TOutcome::Dropped:
                break;
        }
    }
}

// Reads on until the bytes read hold an end marker with a byte after it, or the input ends. So
// the record at At, which ran on past the bytes at hand, is scanned again only once, however
// long it is. False where the bytes held from At reach the longest record scanned first, or
// where the input ends with no marker in the bytes read. That record goes to assembly, which
// alone takes a record without one.
bool RecordPass::ReadToRecordEnd(std::int64_t at) {
    // A marker may end in the last bytes already looked at, with no byte after it yet.
    constexpr auto kMarkerReach = static_cast<std::int64_t>(kEndOfRecord.size());
    std::int64_t searched = std::max(at, window_.End() - kMarkerReach);
    // Text in front of the record's first "<" is not read on for past its longest: the scan
    // then leaves it to assembly, which leaves it out.
    bool holdsOpen = window_.From(at).find('<') != std::string_view::npos;
    for (;;) {
        if (window_.End() - at >= longestScanned_) {
            return false;
        }
        if (!holdsOpen && window_.End() - at > longestTextInFront_ + 1) {
            return true;
        }
        window_.ReadMore(at);
        const std::string_view fresh = window_.From(searched);
        holdsOpen = holdsOpen || fresh.find('<') != std::string_view::npos;
        const std::size_t marker = FindEndOfRecord(fresh, 0);
        const bool found = marker != std::string_view::npos;
        if (window_.Ended()) {
            return found;
        }
        if (found && marker + kEndOfRecord.size() < fresh.size()) {
            return true;
        }
        searched = std::max(searched, window_.End() - kMarkerReach);
    }
}

// Assembles the record at At from its lines and rewrites it; gives where the next record starts,
// or nothing when the input ended first.
std::optional<std::int64_t> RecordPass::Assemble(std::int64_t at) {
    for (std::int64_t pieceAt = at;;) {
        const auto piece = NextLinePiece(window_, pieceAt);
        if (!piece) {
            assembler_.Finish();
            return std::nullopt;
        }
        const std::size_t next = assembler_.AddLine(piece->Text, piece->Break, line_);
        if (next != RecordAssembler::kRecordGoesOn) {
            const std::int64_t nextAt = pieceAt + static_cast<std::int64_t>(next);
            report_.Read(line_, nextAt);
            return nextAt;
        }
        pieceAt += static_cast<std::int64_t>(piece->Size);
        line_ += piece->Break == LineBreak::None ? 0 : 1;
    }
}

void RecordPass::Rewrite(const RecordAssembler::TRecord& record) {
    mends_.clear();
    const bool kept = RewriteRecord(record.Text, options_, &mends_);
    for (const TMend& mend : mends_) {
        for (std::size_t time = 0; time != mend.Times; ++time) {
            report_.Mended(record.Line, mend.Text);
        }
    }
    if (kept) {
        output_.WriteLine(record.Text);
        ++written_;
    }
}

}  // namespace corvane
