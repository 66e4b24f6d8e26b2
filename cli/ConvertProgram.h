// corvane-convert as a function of its arguments and streams, so tests run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvane::cli {

inline constexpr int kExitConverted = 0;
inline constexpr int kExitRunFailed = 1;
inline constexpr int kExitUsage = 2;

struct TConsole {
    std::ostream& Output;
    std::ostream& Errors;
    bool ErrorsIsTerminal = false;
    int TerminalColumns = 80;  // the width of that terminal
};

// Arguments without the program name; Comment bytes as they go into the log.
int RunConvertProgram(const std::vector<std::string>& arguments, const TConsole& console);

}  // namespace corvane::cli
