// Every output path is worked out before the first source is converted.
#include "BatchPlan.h"

#include <map>

#include "SourcePaths.h"
#include "platform/Files.h"
#include "run/OutputNaming.h"

namespace corvane::cli {

namespace {

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

std::string Refusal(const std::string& source, const std::string& output, const std::string& why) {
    return Quoted(source) + " not converted: its output " + Quoted(output) + " " + why;
}

// "-" is standard input as a source and standard output as an output: no file of either.
std::string IdentityOf(const std::string& path, const char* stream) {
    return path == kStandardStream ? stream : FileIdentity(path);
}

}  // namespace

std::vector<TPlannedSource> PlanBatch(const std::vector<std::string>& sources,
                                      const std::string& chosenOutputPath) {
    // File identity -> the path as the user gave it.
    std::map<std::string, std::string> sourcePaths;
    for (const std::string& source : sources) {
        sourcePaths.emplace(IdentityOf(source, "standard input"), source);
    }
    std::map<std::string, std::string> earlierOutputs;  // identity of an output -> its source
    std::vector<TPlannedSource> plan;
    for (const std::string& source : sources) {
        const std::string output = OutputNamesFor(source, chosenOutputPath).OutputPath;
        const std::string key = IdentityOf(output, "standard output");
        TPlannedSource planned{source, ""};
        if (const auto named = sourcePaths.find(key); named != sourcePaths.end()) {
            planned.Refusal =
                Refusal(source, output, "would replace the source " + Quoted(named->second) + ".");
        } else if (const auto earlier = earlierOutputs.find(key); earlier != earlierOutputs.end()) {
            planned.Refusal = Refusal(
                source, output, "would replace the output of " + Quoted(earlier->second) + ".");
        }
        earlierOutputs.emplace(key, source);
        plan.push_back(std::move(planned));
    }
    return plan;
}

}  // namespace corvane::cli
