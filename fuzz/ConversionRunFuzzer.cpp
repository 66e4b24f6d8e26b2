// The whole run over any source bytes, through the real files. Read in blocks of any size with
// the fast scan, it gives what it gives with every record assembled and rewritten step by step:
// the same output, summary, failure and mends. And the source stays as it was, the bar is hidden
// whenever it was made, a failed run leaves the earlier output as it was and nothing of its own,
// the output of a run that ends starts with the source's header, a summary counts no more
// records than the output holds lines after that header, and no QSO is merged with another or
// loses its end marker.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "run/ConversionHost.h"
#include "run/ConversionRun.h"
#include "text/ConversionError.h"

namespace {

class CountingHost : public corvane::ConversionHost {
  public:
    corvane::TProgressUnit ProgressUnit() const override { return corvane::TProgressUnit::Lines; }
    void MakeProgressBar(std::int64_t) override { ++barsMade; }
    void SetProgressPosition(std::int64_t) override {}
    void HideProgressBar() noexcept override { ++barsHidden; }
    void ShowErrorMessage(const std::string& text) override { errors.push_back(text); }
    void ShowInformationMessage(const std::string& text) override { summaries.push_back(text); }
    void ProcessPendingMessages() override {}
    void ReportMend(std::int64_t line, const std::string& mend) override {
        mends.push_back(std::to_string(line) + ": " + mend);
    }

    int barsMade = 0;
    int barsHidden = 0;
    std::vector<std::string> errors;
    std::vector<std::string> summaries;
    std::vector<std::string> mends;
};

// What one run showed and wrote.
struct TRun {
    CountingHost Host;
    std::string Failure;  // empty when it converted
    std::string Output;
};

TRun Convert(corvane::TConversionSettings settings, const std::string& outputPath,
             const corvane::TReadSettings& reading);

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Capitals(std::string_view text) {
    std::string capitals(text);
    for (char& c : capitals) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return capitals;
}

struct THeader {
    std::string Output;      // as the output must hold it
    std::size_t SourceSize;  // of the source's bytes, its last line break included
};

// The header: every line up to the first holding "<EOH>", each ended with CR LF in the output,
// that line only up to the marker where a "<" follows it on the line; empty when no line holds
// it, or when an "<EOR>" comes before it. Written apart from the converter's reader.
THeader ExpectedHeader(std::string_view source) {
    source = source.substr(0, source.find('\x1a'));
    const std::string capitals = Capitals(source);
    if (capitals.find("<EOR>") < capitals.find("<EOH>")) {
        return {{}, 0};
    }
    std::string header;
    std::size_t start = 0;
    while (start < source.size()) {
        std::size_t end = source.find_first_of("\r\n", start);
        const std::size_t lineEnd = end == std::string_view::npos ? source.size() : end;
        const std::string upper = Capitals(source.substr(start, lineEnd - start));
        const std::size_t marker = upper.find("<EOH>");
        if (marker != std::string::npos && upper.find('<', marker + 5) != std::string::npos) {
            header.append(source.substr(start, marker + 5));
            return {header + "\r\n", start + marker + 5};
        }
        header.append(source.substr(start, lineEnd - start));
        header += "\r\n";
        const std::size_t next =
            end == std::string_view::npos
                ? source.size()
                : end + ((source[end] == '\r' && end + 1 < source.size() && source[end + 1] == '\n')
                             ? 2
                             : 1);
        if (marker != std::string::npos) {
            return {header, next};
        }
        start = next;
    }
    return {{}, 0};
}

std::size_t CountMarkers(std::string_view text) {
    const std::string capitals = Capitals(text);
    std::size_t count = 0;
    for (std::size_t at = capitals.find("<EOR>"); at != std::string::npos;
         at = capitals.find("<EOR>", at + 1)) {
        ++count;
    }
    return count;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string joined;
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            joined += c;
        }
    }
    return joined;
}

// The source's records as the output must keep them: one end marker for each marker of the
// source after its header. A marker cut by a line break counts where the break falls between
// fields, and not where a value's length keeps it, which only a field reader could tell: such
// a source allows any count from the whole markers to all that joining every line gives.
bool KeepsEveryMarker(std::string_view records, std::string_view outputRecords) {
    records = records.substr(0, records.find('\x1a'));
    const std::size_t whole = CountMarkers(records);
    const std::size_t joined = CountMarkers(WithoutLineBreaks(records));
    const std::size_t kept = CountMarkers(outputRecords);
    return kept >= whole && kept <= joined;
}

std::size_t CountLineEnds(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos;
         at = text.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

// An output of an earlier run, which a failed run leaves as it was.
constexpr std::string_view kEarlierOutput = "an earlier output";

TRun Convert(corvane::TConversionSettings settings, const std::string& outputPath,
             const corvane::TReadSettings& reading) {
    settings.OutputPath = outputPath;
    std::ofstream(outputPath, std::ios::binary | std::ios::trunc) << kEarlierOutput;
    TRun run;
    try {
        corvane::RunConversion(settings, run.Host, reading);
    } catch (const corvane::ConversionError& error) {
        run.Failure = error.Text();
        if (!run.Failure.ends_with("is not a valid integer value")) {
            std::abort();
        }
    }
    run.Output = ReadAll(outputPath);
    // Nothing of the unfinished output is left, and a failure leaves the earlier one.
    if (std::ifstream(outputPath + ".corvane-unfinished").good() ||
        (!run.Failure.empty() && run.Output != kEarlierOutput)) {
        std::abort();
    }
    return run;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::fuzz::FuzzInput input(data, size);
    const corvane::TRewriteOptions options = input.TakeOptions();
    // Blocks of 1 to 255 bytes, so that their ends fall everywhere in the records; 0: the run's
    // own.
    const std::size_t blockSize = input.TakeByte();
    // Records held whole for the fast scan up to 4 to 1,020 bytes, so that long ones go to
    // assembly from anywhere in them, and text in front of a record's first "<" held up to as
    // many; 0: the run's own.
    const std::size_t longestScanned = 4 * std::size_t{input.TakeByte()};
    const std::string source(input.Rest());
    static const std::string folder = "/tmp/corvane-fuzz-" + std::to_string(getpid());
    // The two runs write outputs of the same name, so that their summaries read alike.
    static const bool made =
        (std::system(("mkdir -p " + folder + "/streamed " + folder + "/assembled").c_str()), true);
    (void)made;
    const std::string sourcePath = folder + "/log.adi";
    std::ofstream(sourcePath, std::ios::binary | std::ios::trunc) << source;

    corvane::TConversionSettings settings;
    settings.SourcePath = sourcePath;
    settings.CommentForAll = options.CommentText.substr(0, options.CommentText.size() - 1);
    settings.UseDateFilter = options.UseDateFilter;
    settings.StartDate = {2007, 1, 1};
    settings.EndDate = {2007, 1, 31};
    corvane::TReadSettings streaming;
    streaming.BlockSize = blockSize == 0 ? streaming.BlockSize : blockSize;
    streaming.LongestScannedRecord =
        longestScanned == 0 ? streaming.LongestScannedRecord : longestScanned;
    streaming.LongestTextInFront =
        longestScanned == 0 ? streaming.LongestTextInFront : longestScanned;
    const TRun run = Convert(settings, folder + "/streamed/log_new.adi", streaming);
    const TRun stepByStep =
        Convert(settings, folder + "/assembled/log_new.adi",
                {.LongestTextInFront = streaming.LongestTextInFront, .FastScan = false});
    if (run.Output != stepByStep.Output || run.Failure != stepByStep.Failure ||
        run.Host.summaries != stepByStep.Host.summaries ||
        run.Host.mends != stepByStep.Host.mends) {
        std::abort();
    }

    const bool failed = !run.Failure.empty();
    const CountingHost& host = run.Host;
    if (ReadAll(sourcePath) != source || host.barsMade != host.barsHidden || !host.errors.empty() ||
        host.summaries.size() != (failed ? 0u : 1u)) {
        std::abort();
    }
    const std::string& output = run.Output;
    const THeader expectedHeader = ExpectedHeader(source);
    const std::string& header = expectedHeader.Output;
    if (!failed && output.compare(0, header.size(), header) != 0) {
        std::abort();
    }
    if (!failed) {
        const std::string& summary = host.summaries.front();
        const std::string prefix = "Number of records: ";
        const long records = std::strtol(summary.c_str() + prefix.size(), nullptr, 10);
        if (!summary.starts_with(prefix) ||
            summary.substr(summary.find('\n')) != "\nOutput file: log_new.adi" ||
            CountLineEnds(std::string_view(output).substr(header.size())) <
                static_cast<std::size_t>(records)) {
            std::abort();
        }
        // The comment for all QSOs could hold a marker of its own; the filter drops QSOs.
        if (!settings.UseDateFilter && settings.CommentForAll.find('<') == std::string::npos &&
            !KeepsEveryMarker(std::string_view(source).substr(expectedHeader.SourceSize),
                              std::string_view(output).substr(header.size()))) {
            std::abort();
        }
    }
    return 0;
}
