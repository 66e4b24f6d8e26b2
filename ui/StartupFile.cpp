// The first argument of the command line, made absolute against the current folder.
#include "StartupFile.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

namespace corvane::ui {

namespace {

struct LocalFreeDeleter {
    void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

std::optional<std::wstring> FullPath(const wchar_t* name) {
    const DWORD length = GetFullPathNameW(name, 0, nullptr, nullptr);
    if (length == 0) {
        return std::nullopt;  // an empty name
    }
    std::wstring path(length, L'\0');
    path.resize(GetFullPathNameW(name, length, path.data(), nullptr));
    return path;
}

}  // namespace

std::optional<std::wstring> SourceFileFromCommandLine(const wchar_t* commandLine) {
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreeDeleter> arguments(
        CommandLineToArgvW(commandLine, &count));
    if (arguments == nullptr || count < 2) {
        return std::nullopt;
    }
    return FullPath(arguments.get()[1]);
}

}  // namespace corvane::ui
