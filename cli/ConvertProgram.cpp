// Converts each source in turn and reports as the window would.
#include "ConvertProgram.h"

#include <new>

#include "BatchPlan.h"
#include "CommandLine.h"
#include "ConsoleHost.h"
#include "RunFailureText.h"
#include "platform/Files.h"
#include "run/ConversionRun.h"
#include "text/ConversionError.h"

namespace corvane::cli {

namespace {

// Runs the whole program: parses the arguments, then shows the help or version or converts the
// planned sources one by one, and turns the outcome into an exit status. One ConsoleHost serves
// all sources, so a failure in one is remembered while the rest still run. Bad usage ends the run
// before any conversion starts.
constexpr std::string_view kVersionText = "corvane-convert 2.0.0";
// Printed as it stands, with its own final line break. The comment limit and the exit statuses are
// repeated here from their constants and must be kept in step with them.
constexpr std::string_view kHelpText =
    R"(Usage: corvane-convert [options] SOURCE...
Converts MixW ADIF exports for import into DX4WIN. Each SOURCE is written
beside itself as NAME_new.adi (NAME: the file name up to its first "."),
unless that would replace a SOURCE or an earlier output of the run.
SOURCE may hold the wildcards * and ?; - reads standard input (with -o).

Options:
  -c, --comment TEXT   comment for all QSOs, up to 40 characters
      --from DATE      keep only QSOs on or after DATE (YYYY-MM-DD or YYYYMMDD)
      --to DATE        keep only QSOs on or before DATE
  -o, --output FILE    write to FILE instead (one SOURCE only; - for standard
                       output, the summary then going to standard error)
  -q, --quiet          no progress display
  -h, --help           show this help
      --version        show the version

Exit status: 0 all converted, 1 a source failed or was left out, 2 bad command line.
)";

void ConvertAndReport(const TCommandLine& commandLine, const std::string& source,
                      ConsoleHost& host) {
    // ReportError marks the run as failed, and returning normally lets ConvertAll go on to the
    // next source. Exceptions of other types pass through.
    try {
        RunConversion(SettingsFor(commandLine, source), host);
    } catch (const ConversionError& error) {
        host.ReportError(RunFailureText(source, error));
    } catch (const std::bad_alloc&) {
        // A record too long for this machine's memory; the next source may still fit.
        host.ReportError(OutOfMemoryText(source));
    }
}

void ConvertOne(const TCommandLine& commandLine, const std::string& source, ConsoleHost& host) {
    host.BeginSource(source);
    ConvertAndReport(commandLine, source, host);
    // Reached after a reported failure too, since ConvertAndReport handles it, so the unlisted
    // mends of a failed source are still counted.
    host.EndSource();
}

int ConvertAll(const TCommandLine& commandLine, const TConsole& console) {
    // Where the log goes to standard output, its summary goes with the errors.
    std::ostream& summaries =
        commandLine.OutputPath == kStandardStream ? console.Errors : console.Output;
    // A width of 0 turns the bar off, for --quiet as well as for errors that go to no terminal.
    ConsoleHost host(summaries, console.Errors,
                     console.ErrorsIsTerminal && !commandLine.Quiet ? console.TerminalColumns : 0);
    // PlanBatch runs once, before the first pass, so its file comparisons see the state before any
    // output is written.
    for (const TPlannedSource& planned : PlanBatch(commandLine.Sources, commandLine.OutputPath)) {
        if (planned.Refusal.empty()) {
            ConvertOne(commandLine, planned.SourcePath, host);
        } else {
            // A refused source counts as an error: the others are converted, but the exit status
            // is 1.
            host.ReportError(planned.Refusal);
        }
    }
    return host.ReportedAnError() ? kExitRunFailed : kExitConverted;
}

}  // namespace

int RunConvertProgram(const std::vector<std::string>& arguments, const TConsole& console) {
    TCommandLine commandLine;
    try {
        commandLine = ParseCommandLine(arguments);
    } catch (const UsageError& error) {
        console.Errors << "corvane-convert: " << OneLine(error.what()) << "\n"
                       << "Try 'corvane-convert --help' for more information.\n";
        return kExitUsage;
    }
    int exitCode = kExitConverted;
    // Help wins when both --help and --version are given.
    if (commandLine.Help) {
        console.Output << kHelpText;
    } else if (commandLine.Version) {
        console.Output << kVersionText << '\n';
    } else {
        exitCode = ConvertAll(commandLine, console);
    }
    // A summary that went nowhere (a full disk, a closed output) is no success.
    if (!console.Output.flush()) {
        console.Errors << "corvane-convert: cannot write to standard output\n";
        return kExitRunFailed;
    }
    return exitCode;
}

}  // namespace corvane::cli
