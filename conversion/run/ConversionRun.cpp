// The conversion run: one streaming pass over the source in blocks, each record rewritten by the
// fast scan where it takes it, else assembled from its lines and rewritten step by step; and,
// where the host's bar counts lines, a pass of its own that counts them first.
#include "run/ConversionRun.h"

#include <algorithm>
#include <optional>
#include <string>

#include "adif/AdifTag.h"
#include "adif/Mends.h"
#include "adif/TagSearch.h"
#include "platform/Files.h"
#include "reading/Header.h"
#include "reading/LineCount.h"
#include "reading/LinePieces.h"
#include "reading/RecordAssembler.h"
#include "reading/SourceWindow.h"
#include "rewriting/FastRewrite.h"
#include "rewriting/RecordRewriting.h"
#include "run/OutputNaming.h"
#include "text/ConversionError.h"
#include "text/TextPrimitives.h"

namespace corvane {

namespace {

// The window's bytes go to the one-scan rewriting as they are.
static_assert(SourceWindow::kPadding >= kScanPadding);

// Shows the run's progress bar for as long as it lives, however the run ends.
class ProgressBarShown {
  public:
    ProgressBarShown(ConversionHost& host, std::int64_t total) : host_(host) {
        host_.MakeProgressBar(total);
    }
    ProgressBarShown(const ProgressBarShown&) = delete;
    ProgressBarShown& operator=(const ProgressBarShown&) = delete;
    ~ProgressBarShown() { host_.HideProgressBar(); }

  private:
    ConversionHost& host_;
};

// Moves the bar as the run reads, in steps that a bar can show.
class TProgress {
  public:
    TProgress(ConversionHost& host, std::int64_t total)
        : host_(host),
          unit_(host.ProgressUnit()),
          step_(std::max<std::int64_t>(1, total / kSteps)) {}

    // The bar does not move before the reading reaches the records, which start at Offset on
    // the line numbered Line.
    void StartAt(std::int64_t line, std::int64_t offset) {
        recordsStart_ = offset;
        next_ = unit_ == TProgressUnit::Lines ? line : offset + 1;
    }
    // The run has read Lines lines and Bytes bytes of the source.
    void Read(std::int64_t lines, std::int64_t bytes) {
        if (const std::int64_t done = Done(lines, bytes); done >= next_) {
            Show(done);
        }
    }
    // The same at the end of the input: the bar shows all that was read, if the records held
    // any byte.
    void ReadToEnd(std::int64_t lines, std::int64_t bytes) {
        if (const std::int64_t done = Done(lines, bytes); done > shown_ && bytes > recordsStart_) {
            Show(done);
        }
    }

  private:
    std::int64_t Done(std::int64_t lines, std::int64_t bytes) const {
        return unit_ == TProgressUnit::Lines ? lines : bytes;
    }
    void Show(std::int64_t done) {
        if (unit_ != TProgressUnit::None) {
            host_.SetProgressPosition(done);
        }
        shown_ = done;
        next_ = done + step_;
    }

    static constexpr std::int64_t kSteps = 1000;
    ConversionHost& host_;
    TProgressUnit unit_;
    std::int64_t step_;
    std::int64_t recordsStart_ = 0;
    std::int64_t next_ = 0;
    std::int64_t shown_ = 0;
};

std::int64_t CountSourceLines(const std::string& path) {
    std::optional<SourceFile> source;
    try {
        source.emplace(SourceFile::Open(path));
    } catch (const ConversionError& error) {
        // The window's own text for this open; the failed operation stays for the console.
        throw ConversionError("Cannot open file " + path, error.FileFailure());
    }
    return CountLines(*source);
}

// The bar's end: the source's lines or bytes, as the host counts.
std::int64_t ProgressTotal(const TConversionSettings& settings, TProgressUnit unit) {
    if (unit == TProgressUnit::Lines) {
        return CountSourceLines(settings.SourcePath);
    }
    return SourceFile::Open(settings.SourcePath).Size();
}

TRewriteOptions MakeRewriteOptions(const TConversionSettings& settings) {
    TRewriteOptions options;
    options.UseDateFilter = settings.UseDateFilter;
    if (settings.UseDateFilter) {
        options.StartDateText = DateText(settings.StartDate);
        options.EndDateText = DateText(settings.EndDate);
    }
    options.CommentText = settings.CommentForAll + " ";
    return options;
}

// The records of one source from where its header ends, read in one pass: each by the fast scan
// where it takes it, else assembled from its lines and rewritten step by step.
class RecordPass {
  public:
    RecordPass(SourceWindow& window, OutputFile& output, const TRewriteOptions& options,
               ConversionHost& host, TProgress& progress, const TReading& reading)
        : window_(window),
          output_(output),
          options_(options),
          host_(host),
          progress_(progress),
          fastScan_(reading.FastScan),
          longestScanned_(static_cast<std::int64_t>(reading.LongestScannedRecord)),
          fast_(options),
          assembler_([this](const RecordAssembler::TRecord& record) { Rewrite(record); },
                     [this](std::int64_t line, std::string_view mend) { Mended(line, mend); }) {}

    // Reads the records from Start, which lies on the source's line numbered Line; gives the
    // number written.
    std::int64_t Run(std::int64_t start, std::int64_t line) {
        line_ = line;
        progress_.StartAt(line, start);
        for (std::int64_t at = start;;) {
            if (fastScan_ && (at = ScanFast(at)) == kInputEnded) {
                break;
            }
            const auto next = Assemble(at);
            if (!next) {
                break;
            }
            at = *next;
        }
        progress_.ReadToEnd(LinesRead(), window_.End());
        return written_;
    }

  private:
    static constexpr std::int64_t kInputEnded = -1;
    // What the output holds before it is written: about what a block of the source gives.
    static constexpr std::size_t kOutputBlock = std::size_t{1} << 20;

    // The fast scan of the records from At: where the first record it does not take starts,
    // or kInputEnded.
    std::int64_t ScanFast(std::int64_t at) {
        for (;;) {
            const TFastRun run = fast_.RewriteRecords(window_.From(at), window_.Ended(),
                                                      output_.LineBuffer(), kOutputBlock);
            if (!fast_.Mends().empty()) {
                ReportScanMends();
            }
            at += static_cast<std::int64_t>(run.Size);
            line_ += run.LineBreaks;
            written_ += run.Written;
            output_.WriteIfFull();
            if (run.Stop == TFastRecord::TOutcome::InputEnded) {
                return kInputEnded;
            }
            if (run.Size > 0) {  // the line where the reading stands is read only once entered
                progress_.Read(line_, at);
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

    // Reports the mends that the last run of the fast scan made. Out of line, as few logs have
    // any: the run's loop stays as short as it can be. Mends that follow alike share one copy of
    // their words: a broken log may need the same mend in every QSO.
    [[gnu::noinline]] void ReportScanMends() {
        std::string text;
        for (const FastRewriter::TMendMade& mend : fast_.Mends()) {
            if (text != mend.Text) {
                text = mend.Text;
            }
            for (std::size_t time = 0; time != mend.Times; ++time) {
                host_.ReportMend(line_ + mend.LineBreaks, text);
            }
        }
    }

    // Reads on until the bytes read hold an end marker with a byte after it, or the input
    // ends: the record at At, which ran on past the bytes at hand, is then scanned again only
    // once, however long it is. False where the bytes held from At reach the longest record
    // scanned first, or the input ends with no marker in the bytes read: that record goes to
    // assembly, which alone takes a record without one.
    bool ReadToRecordEnd(std::int64_t at) {
        // A marker may end in the last bytes already looked at, with no byte after it yet.
        constexpr auto kMarkerReach = static_cast<std::int64_t>(kEndOfRecord.size());
        std::int64_t searched = std::max(at, window_.End() - kMarkerReach);
        for (;;) {
            if (window_.End() - at >= longestScanned_) {
                return false;
            }
            window_.ReadMore(at);
            const std::string_view fresh = window_.From(searched);
            const std::size_t marker = endMarker_.FindFrom(fresh, 0);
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

    // Assembles the record at At from its lines and rewrites it; gives where the next record
    // starts, or nothing when the input ended first.
    std::optional<std::int64_t> Assemble(std::int64_t at) {
        for (std::int64_t pieceAt = at;;) {
            const auto piece = NextLinePiece(window_, pieceAt);
            if (!piece) {
                assembler_.Finish();
                return std::nullopt;
            }
            const std::size_t next = assembler_.AddLine(piece->Text, piece->Break, line_);
            if (next != RecordAssembler::kRecordGoesOn) {
                const std::int64_t nextAt = pieceAt + static_cast<std::int64_t>(next);
                progress_.Read(line_, nextAt);
                return nextAt;
            }
            pieceAt += static_cast<std::int64_t>(piece->Size);
            line_ += piece->Break == LineBreak::None ? 0 : 1;
        }
    }

    void Rewrite(const RecordAssembler::TRecord& record) {
        mends_.clear();
        const bool kept = RewriteRecord(record.Text, options_, &mends_);
        for (const TMend& mend : mends_) {
            for (std::size_t time = 0; time != mend.Times; ++time) {
                host_.ReportMend(record.Line, mend.Text);
            }
        }
        if (kept) {
            output_.WriteLine(record.Text);
            ++written_;
        }
    }

    void Mended(std::int64_t line, std::string_view mend) {
        host_.ReportMend(line, std::string(mend));
    }

    // The lines read once the input has ended: the last counts only if it holds a byte.
    std::int64_t LinesRead() const {
        if (window_.End() == 0) {
            return 0;
        }
        return window_.EndsInLineBreak() ? line_ - 1 : line_;
    }

    SourceWindow& window_;
    OutputFile& output_;
    const TRewriteOptions& options_;
    ConversionHost& host_;
    TProgress& progress_;
    const bool fastScan_;
    const std::int64_t longestScanned_;
    const TagPattern endMarker_{kEndOfRecord};
    FastRewriter fast_;
    RecordAssembler assembler_;
    TMends mends_;
    std::int64_t line_ = 1;  // the source's line where the reading stands
    std::int64_t written_ = 0;
};

// Copies the header, then rewrites and writes the records; gives the number written.
std::int64_t ConvertSource(const TConversionSettings& settings, const std::string& outputPath,
                           ConversionHost& host, TProgress& progress, const TReading& reading) {
    SourceFile source = SourceFile::Open(settings.SourcePath);
    source.RefuseToBeReplacedBy(outputPath);
    OutputFile output = OutputFile::Create(outputPath);
    SourceWindow window(source, reading.BlockSize);
    const THeaderEnd header = CopyHeader(window, output);
    const TRewriteOptions options = MakeRewriteOptions(settings);
    RecordPass records(window, output, options, host, progress, reading);
    const std::int64_t recordsWritten = records.Run(header.RecordsStart, header.RecordsLine);
    source.Close();
    output.Close();
    return recordsWritten;
}

}  // namespace

void RunConversion(const TConversionSettings& settings, ConversionHost& host,
                   const TReading& reading) {
    if (settings.SourcePath.empty()) {
        host.ShowErrorMessage("No source file set!");
        return;
    }
    const TOutputNames names = OutputNamesFor(settings.SourcePath, settings.OutputPath);
    if (!IsExistingFile(settings.SourcePath)) {
        host.ShowErrorMessage("\"" + settings.SourcePath + "\" file not found.");
        return;
    }
    SourceFile::Open(settings.SourcePath).Close();

    std::int64_t recordsWritten = 0;
    {
        const TProgressUnit unit = host.ProgressUnit();
        const std::int64_t total = unit == TProgressUnit::None ? 0 : ProgressTotal(settings, unit);
        std::optional<ProgressBarShown> bar;
        if (unit != TProgressUnit::None) {
            bar.emplace(host, total);
        }
        TProgress progress(host, total);
        recordsWritten = ConvertSource(settings, names.OutputPath, host, progress, reading);
    }
    host.ProcessPendingMessages();
    host.ShowInformationMessage("Number of records: " + IntToText(recordsWritten) +
                                "\nOutput file: " + names.SummaryFileName);
}

}  // namespace corvane
