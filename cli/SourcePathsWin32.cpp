// Windows programs expand the wildcards of their arguments themselves; cmd.exe leaves them.
#include <windows.h>

#include <algorithm>
#include <memory>

#include "SourcePaths.h"
#include "WindowsText.h"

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

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty()) {
        return path;
    }
    full.resize(
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    // An existing file's short 8.3 name is the same file as its long name.
    std::wstring longForm(GetLongPathNameW(full.c_str(), nullptr, 0), L'\0');
    if (longForm.empty()) {
        return full;
    }
    longForm.resize(
        GetLongPathNameW(full.c_str(), longForm.data(), static_cast<DWORD>(longForm.size())));
    return longForm;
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

std::string ComparablePath(const std::string& path) {
    return TextInCodePage(UpperCase(FullPath(WideFromUtf8(path))), CP_UTF8);
}

}  // namespace corvane::cli
