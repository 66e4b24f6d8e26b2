// Which sources of one run may be converted without replacing a file the run itself needs.
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

struct TPlannedSource {
    std::string SourcePath;
    // Empty when the source is converted; otherwise the one-line reason why it is not.
    std::string Refusal;
};

// A source is refused when its output is one of Sources, or the output of an earlier source:
// converting it would replace a log before it is read, or a result of this same run. Paths are
// compared as files (FileIdentity): a link or another spelling of a file is that file.
// ChosenOutputPath: the -o path, empty when every output is derived from its source.
std::vector<TPlannedSource> PlanBatch(const std::vector<std::string>& sources,
                                      const std::string& chosenOutputPath);

}  // namespace corvane::cli
