// On POSIX the shell expands wildcards, and paths compare as the kernel resolves them.
#include <filesystem>

#include "SourcePaths.h"

namespace corvane::cli {

std::vector<std::string> ExpandSourcePatterns(const std::vector<std::string>& sources) {
    return sources;
}

std::string ComparablePath(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path;
    }
    // Symbolic links in the part that exists are followed; the rest is read as written.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

}  // namespace corvane::cli
