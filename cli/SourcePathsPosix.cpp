// On POSIX the shell expands wildcards, and a file is known by its device and inode.
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "SourcePaths.h"

namespace corvane::cli {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> DeviceAndInode(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

fs::path ComparablePath(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) {
        return path;
    }
    // Symbolic links in the part that exists are followed; the rest is read as written.
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

std::vector<std::string> ExpandSourcePatterns(const std::vector<std::string>& sources) {
    return sources;
}

std::string FileIdentity(const std::string& path) {
    const fs::path named(path);
    if (const auto file = DeviceAndInode(named)) {
        return "file " + *file;
    }
    const fs::path folder = named.parent_path();
    if (const auto found = DeviceAndInode(folder.empty() ? "." : folder)) {
        // Names are compared byte for byte, as the kernel looks them up.
        return "in folder " + *found + " " + named.filename().string();
    }
    return "path " + ComparablePath(named).string();
}

}  // namespace corvane::cli
