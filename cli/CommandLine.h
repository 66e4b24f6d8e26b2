// The options of corvane-convert, parsed from its arguments.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "run/ConversionSettings.h"

namespace corvane::cli {

struct TCommandLine {
    std::string Comment;
    std::optional<TCalendarDate> From;
    std::optional<TCalendarDate> To;
    std::string OutputPath;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
    std::vector<std::string> Sources;
};

// A command line that cannot be run; the text says why in one line.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Arguments without the program name; SOURCE wildcards expanded as the platform's programs do.
// Fails with UsageError.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// YYYY-MM-DD or YYYYMMDD naming a real calendar date.
std::optional<TCalendarDate> ParseDate(const std::string& text);

// The settings of one run over Source.
TConversionSettings SettingsFor(const TCommandLine& commandLine, const std::string& source);

}  // namespace corvane::cli
