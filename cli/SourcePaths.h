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

// A text that is equal for two paths exactly when they name the same file: the same existing
// file (device and inode; on Windows volume and file index), or, for a file that does not exist
// yet, the same existing folder by that test and names that the file system takes as equal.
// So links, short names, "\\?\" and the forms of a path all come out alike. A path whose folder
// does not exist either is compared as text: made absolute against the current folder; on
// Windows also without regard to case and with "/" read as "\".
std::string FileIdentity(const std::string& path);

}  // namespace corvane::cli
