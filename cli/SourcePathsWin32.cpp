// Windows programs expand the wildcards of their arguments themselves; cmd.exe leaves them.
// A file is known by its volume and file index.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "SourcePaths.h"
#include "platform/WindowsPath.h"
#include "platform/WindowsText.h"

namespace corvane::cli {

namespace {

struct FindCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

bool HasWildcard(const std::string& source) {
    return source.find_first_of("*?") != std::string::npos;
}

bool SortsBefore(const std::wstring& left, const std::wstring& right) {
    return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                                static_cast<int>(right.size()), TRUE) == CSTR_LESS_THAN;
}

// The names of the files (not folders) that Pattern's last component matches, sorted.
std::vector<std::wstring> MatchingFileNames(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE first = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                          FindExSearchNameMatch, nullptr, 0);
    if (first == INVALID_HANDLE_VALUE) {
        return names;
    }
    const FindHandle search(first);
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end(), SortsBefore);
    return names;
}

// The pattern's folder as typed ("logs\", "C:\logs/", "D:"), so matches keep the user's form.
std::wstring FolderOf(const std::wstring& pattern) {
    const auto end = pattern.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : pattern.substr(0, end + 1);
}

void AppendExpansion(const std::string& source, std::vector<std::string>& expanded) {
    const std::wstring pattern = WideFromUtf8(source);
    const std::vector<std::wstring> names = MatchingFileNames(pattern);
    if (names.empty()) {
        expanded.push_back(source);
        return;
    }
    const std::wstring folder = FolderOf(pattern);
    for (const std::wstring& name : names) {
        expanded.push_back(TextInCodePage(folder + name, CP_UTF8));
    }
}

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The volume serial number and file index of what Path names, file or folder; opened for its
// attributes alone and shared with everyone, so no other program notices.
std::optional<std::string> VolumeAndFileIndex(const std::wstring& path) {
    const HANDLE opened = CreateFileW(WindowsPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const OwnedHandle file(opened);
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.get(), &information)) {
        return std::nullopt;
    }
    return std::to_string(information.dwVolumeSerialNumber) + ":" +
           std::to_string(information.nFileIndexHigh) + ":" +
           std::to_string(information.nFileIndexLow);
}

std::wstring UpperCase(const std::wstring& text) {
    if (text.empty()) {
        return text;
    }
    const int size = static_cast<int>(text.size());
    std::wstring upper(
        static_cast<std::size_t>(LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(),
                                               size, nullptr, 0, nullptr, nullptr, 0)),
        L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(), size, upper.data(),
                  static_cast<int>(upper.size()), nullptr, nullptr, 0);
    return upper;
}

// The full path as Windows reads it: "\\?\" taken literally, anything else made absolute, with
// "/" as "\" and the trailing dots and blanks of the name dropped. Path is empty when the text
// is no path.
struct TFullPath {
    std::wstring Path;
    std::size_t NameStart;  // where the last component begins; npos after a final separator
};

TFullPath FullPathName(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    wchar_t* name = nullptr;
    full.resize(
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), &name));
    const std::size_t nameStart =
        name == nullptr ? std::wstring::npos : static_cast<std::size_t>(name - full.data());
    return {full, nameStart};
}

// The volume and file index of the folder, and the name in capitals: NTFS and FAT compare names
// without regard to case.
std::optional<std::string> FolderAndName(const std::wstring& path) {
    const auto [full, nameStart] = FullPathName(path);
    if (full.empty() || nameStart == std::wstring::npos) {
        return std::nullopt;
    }
    // "C:\logs\" opens as "C:\logs"; a drive's root keeps its "\", or it names the volume.
    const bool driveRoot = nameStart >= 2 && full[nameStart - 2] == L':';
    const auto folder = VolumeAndFileIndex(full.substr(0, driveRoot ? nameStart : nameStart - 1));
    if (!folder) {
        return std::nullopt;
    }
    return *folder + " " + TextInCodePage(UpperCase(full.substr(nameStart)), CP_UTF8);
}

// Made absolute, in the long form of the part that exists, in capitals.
std::wstring ComparablePath(const std::wstring& path) {
    const std::wstring full = FullPathName(path).Path;
    if (full.empty()) {
        return UpperCase(path);
    }
    std::wstring longForm(GetLongPathNameW(full.c_str(), nullptr, 0), L'\0');
    if (longForm.empty()) {
        return UpperCase(full);
    }
    longForm.resize(
        GetLongPathNameW(full.c_str(), longForm.data(), static_cast<DWORD>(longForm.size())));
    return UpperCase(longForm);
}

}  // namespace

std::vector<std::string> ExpandSourcePatterns(const std::vector<std::string>& sources) {
    std::vector<std::string> expanded;
    for (const std::string& source : sources) {
        if (HasWildcard(source)) {
            AppendExpansion(source, expanded);
        } else {
            expanded.push_back(source);
        }
    }
    return expanded;
}

std::string FileIdentity(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    if (const auto file = VolumeAndFileIndex(wide)) {
        return "file " + *file;
    }
    if (const auto inFolder = FolderAndName(wide)) {
        return "in folder " + *inFolder;
    }
    return "path " + TextInCodePage(ComparablePath(wide), CP_UTF8);
}

}  // namespace corvane::cli
