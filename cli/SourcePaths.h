// How the platform's file system reads the SOURCE arguments: wildcards and which paths are one
// file.
#pragma once

#include <string>
#include <vector>

namespace corvane::cli {

// Windows: each SOURCE holding "*" or "?" becomes the files it matches in its folder, sorted by
// name; a pattern that matches none stays as it is, so it is reported as not found. Elsewhere
// the shell has expanded the patterns already, and the list comes back unchanged.
std::vector<std::string> ExpandSourcePatterns(const std::vector<std::string>& sources);

// A text that is equal for two paths exactly when the file system takes them for the same
// file: made absolute against the current folder; on Windows also without regard to case and
// with "/" read as "\".
std::string ComparablePath(const std::string& path);

}  // namespace corvane::cli
