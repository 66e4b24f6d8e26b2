// The conversion run: two streaming passes over the source, one for the progress range.
#include "ConversionRun.h"

#include <optional>
#include <string>

#include "ConversionError.h"
#include "FieldOperations.h"
#include "Files.h"
#include "LineReader.h"
#include "OutputNaming.h"
#include "RecordAssembler.h"
#include "RecordRewriting.h"

namespace corvane {

namespace {

// Shows the run's progress bar for as long as it lives, however the run ends.
class ProgressBarShown {
  public:
    // If MakeProgressBar throws, the object never comes to life and its destructor does not call
    // HideProgressBar.
    ProgressBarShown(ConversionHost& host, std::int64_t lineCount) : host_(host) {
        host_.MakeProgressBar(lineCount);
    }
    // A copy would hide the same bar a second time.
    ProgressBarShown(const ProgressBarShown&) = delete;
    ProgressBarShown& operator=(const ProgressBarShown&) = delete;
    ~ProgressBarShown() { host_.HideProgressBar(); }

  private:
    ConversionHost& host_;
};

std::int64_t CountSourceLines(const std::string& path) {
    std::optional<SourceFile> source;
    try {
        // Only the opening is inside the try: an error while counting keeps its own text.
        source.emplace(SourceFile::Open(path));
    } catch (const ConversionError& error) {
        // The window's own text for this open; the failed operation stays for the console.
        throw ConversionError("Cannot open file " + path, error.FileFailure());
    }
    return CountLines(*source);
}

TRewriteOptions MakeRewriteOptions(const TConversionSettings& settings) {
    TRewriteOptions options;
    options.UseDateFilter = settings.UseDateFilter;
    if (settings.UseDateFilter) {
        options.StartDateText = DateText(settings.StartDate);
        options.EndDateText = DateText(settings.EndDate);
    }
    // The blank is added even to an empty comment, so CommentText is never empty.
    options.CommentText = settings.CommentForAll + " ";
    return options;
}

// Lines up to and including the first that holds "<EOH>" in any case; 0 when none does.
std::int64_t CountHeaderLines(LineReader& lines) {
    std::string line;
    LineBreak lineBreak{};
    // The count already includes the line just read: a marker on the third line gives 3.
    for (std::int64_t count = 1; lines.ReadLine(line, lineBreak); ++count) {
        if (FindTag(line, "<EOH>") != 0) {
            return count;
        }
    }
    return 0;
}

// Copies the header, then rewrites and writes the records; gives the number written.
std::int64_t ConvertSource(const TConversionSettings& settings, const std::string& outputPath,
                           ConversionHost& host) {
    SourceFile source = SourceFile::Open(settings.SourcePath);
    // Checked before the output is created, so that a refusal comes before anything is done at
    // that path.
    source.RefuseToBeReplacedBy(outputPath);
    OutputFile output = OutputFile::Create(outputPath);
    LineReader lines(source);
    const std::int64_t headerLines = CountHeaderLines(lines);
    // The search for the header's end has used up lines, all of them when there is no marker. With
    // a count of 0, copying is skipped and records start at the first line.
    lines.Restart();

    std::string line;
    LineBreak lineBreak{};
    std::int64_t linesRead = 0;
    while (linesRead < headerLines && lines.ReadLine(line, lineBreak)) {
        output.WriteLine(line);
        // Header lines are counted but not reported, so after a header of 3 lines the first
        // position shown is 4.
        ++linesRead;
    }

    const TRewriteOptions options = MakeRewriteOptions(settings);
    std::int64_t recordsWritten = 0;
    RecordAssembler records([&](std::string& record, const TRecordLayout& layout) {
        // Appended means the rewritten text is already in the output's line buffer and only lacks
        // its line end; InPlace means the record string itself holds the result. Dropped returns
        // early and so stays out of the count.
        switch (RewriteRecordInto(record, layout, options, output.LineBuffer())) {
            case TRewritten::Dropped:
                return;
            case TRewritten::Appended:
                output.EndLine();
                break;
            case TRewritten::InPlace:
                output.WriteLine(record);
                break;
        }
        ++recordsWritten;
    });
    std::string_view recordLine;
    while (lines.ReadLine(recordLine, lineBreak)) {
        host.SetProgressPosition(++linesRead);
        records.AddLine(recordLine, lineBreak);
    }
    // Must precede closing the output and returning the count, since the callback writes to the
    // one and raises the other.
    records.Finish();

    source.Close();
    output.Close();
    return recordsWritten;
}

}  // namespace

void RunConversion(const TConversionSettings& settings, ConversionHost& host) {
    if (settings.SourcePath.empty()) {
        host.ShowErrorMessage("No source file set!");
        return;
    }
    const TOutputNames names = OutputNamesFor(settings.SourcePath, settings.OutputPath);
    if (!IsExistingFile(settings.SourcePath)) {
        host.ShowErrorMessage("\"" + settings.SourcePath + "\" file not found.");
        return;
    }
    // A source that exists but cannot be opened fails here with the open's own error, before
    // CountSourceLines could reword it and before any bar is made.
    SourceFile::Open(settings.SourcePath).Close();

    std::int64_t recordsWritten = 0;
    {
        // Stays empty when the host shows no progress. The block's end hides the bar before the
        // summary box opens, and an exception from the conversion hides it too.
        std::optional<ProgressBarShown> bar;
        if (host.ShowsProgress()) {
            // The lines are counted before the bar is constructed, so a failed count leaves no bar
            // to hide.
            bar.emplace(host, CountSourceLines(settings.SourcePath));
        }
        recordsWritten = ConvertSource(settings, names.OutputPath, host);
    }
    host.ProcessPendingMessages();
    host.ShowInformationMessage("Number of records: " + IntToText(recordsWritten) +
                                "\nOutput file: " + names.SummaryFileName);
}

}  // namespace corvane
