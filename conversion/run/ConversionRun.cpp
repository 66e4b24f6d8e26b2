// The conversion run: the path checks, the header, the record pass (reading/RecordPass.h) and the
// summary; and, where the host's bar counts lines, a pass of its own that counts them first.
#include "run/ConversionRun.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/Files.h"
#include "reading/Header.h"
#include "reading/LineCount.h"
#include "reading/RecordPass.h"
#include "reading/SourceWindow.h"
#include "run/OutputNaming.h"
#include "text/ConversionError.h"
#include "text/TextPrimitives.h"

namespace corvane {

namespace {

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

// The pass's report, shown through the host: the bar, and each mend.
class TPassShown : public RecordPassReport {
  public:
    TPassShown(ConversionHost& host, TProgress& progress) : host_(host), progress_(progress) {}

    void Read(std::int64_t lines, std::int64_t bytes) override { progress_.Read(lines, bytes); }
    // Mends that follow alike share one copy of their words: a broken log may need the same
    // mend in every QSO.
    void Mended(std::int64_t line, std::string_view mend) override {
        if (mend != words_) {
            words_ = mend;
        }
        host_.ReportMend(line, words_);
    }

  private:
    ConversionHost& host_;
    TProgress& progress_;
    std::string words_;
};

// Copies the header, then rewrites and writes the records; gives the number written.
std::int64_t ConvertSource(const TConversionSettings& settings, const std::string& outputPath,
                           ConversionHost& host, TProgress& progress,
                           const TReadSettings& reading) {
    SourceFile source = SourceFile::Open(settings.SourcePath);
    if (settings.SourcePath != kStandardStream) {
        source.RefuseToBeReplacedBy(outputPath);
    }
    OutputFile output = OutputFile::Create(outputPath);
    SourceWindow window(source, reading.BlockSize);
    const THeaderEnd header = CopyHeader(window, output);
    const TRewriteOptions options = MakeRewriteOptions(settings);
    TPassShown shown(host, progress);
    RecordPass records(window, output, options, shown, reading);
    progress.StartAt(header.RecordsLine, header.RecordsStart);
    const std::int64_t recordsWritten = records.Run(header.RecordsStart, header.RecordsLine);
    progress.ReadToEnd(records.LinesRead(), window.End());
    source.Close();
    output.Close();
    return recordsWritten;
}

}  // namespace

void RunConversion(const TConversionSettings& settings, ConversionHost& host,
                   const TReadSettings& reading) {
    if (settings.SourcePath.empty()) {
        host.ShowErrorMessage("No source file set!");
        return;
    }
    const TOutputNames names = OutputNamesFor(settings.SourcePath, settings.OutputPath);
    const bool fromStandardInput = settings.SourcePath == kStandardStream;
    if (!fromStandardInput) {
        if (!IsExistingFile(settings.SourcePath)) {
            host.ShowErrorMessage("\"" + settings.SourcePath + "\" file not found.");
            return;
        }
        SourceFile::Open(settings.SourcePath).Close();
    }

    std::int64_t recordsWritten = 0;
    {
        // Standard input has no size to show a bar against, and is read only once.
        const TProgressUnit unit = fromStandardInput ? TProgressUnit::None : host.ProgressUnit();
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
