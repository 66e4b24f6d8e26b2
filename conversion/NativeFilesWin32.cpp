// Win32 file calls with wide paths, so any file name opens and GetLastError is the real code.
#include <windows.h>

#include "ConversionError.h"
#include "NativeFiles.h"
#include "WindowsText.h"

namespace corvane {

namespace {

// GetLastError holds only the latest error of the thread, so call this directly after the failed
// call.
[[noreturn]] void FailWithLastError() {
    throw ConversionError(IoErrorText(static_cast<int>(GetLastError())));
}

// The wide path Windows opens: one of MAX_PATH or more characters only in its "\\?\" form,
// which must be a full path.
std::wstring WindowsPath(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    if (wide.size() < MAX_PATH || wide.starts_with(L"\\\\?\\")) {
        return wide;
    }
    // With a size of 0 the call returns the room needed including the terminating null; the second
    // call returns the length without it, and resize drops the spare character. A full path of 300
    // characters gives 301, then 300.
    std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (full.starts_with(L"\\\\")) {
        // A network path swaps its two leading backslashes for the UNC prefix: \\server\share
        // becomes \\?\UNC\server\share.
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

HANDLE Handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

NativeFile OpenOrFail(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
    const HANDLE handle = CreateFileW(WindowsPath(path).c_str(), access, sharing, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. Its value is -1, the same
    // as kNoFile.
    if (handle == INVALID_HANDLE_VALUE) {
        FailWithLastError();
    }
    return reinterpret_cast<NativeFile>(handle);
}

}  // namespace

NativeFile OpenNativeForReading(const std::string& path) {
    // Sharing only reads makes a later open of this file for writing fail while the handle is
    // open; IsSameNativeFile relies on this.
    return OpenOrFail(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

NativeFile CreateNativeForWriting(const std::string& path) {
    // CREATE_ALWAYS empties an existing file; other programs may read the output while it is being
    // written.
    return OpenOrFail(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

std::size_t ReadNative(NativeFile file, char* buffer, std::size_t size) {
    DWORD count = 0;
    if (!ReadFile(Handle(file), buffer, static_cast<DWORD>(size), &count, nullptr)) {
        FailWithLastError();
    }
    // At the end of the file ReadFile succeeds with a count of 0, which LineReader::Fill takes as
    // the end of input.
    return count;
}

// Errors come back as a code because the OutputFile destructor calls this and must not throw. A
// size of 0 makes no system call.
int WriteNative(NativeFile file, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        DWORD count = 0;
        if (!WriteFile(Handle(file), data, static_cast<DWORD>(size), &count, nullptr)) {
            return static_cast<int>(GetLastError());
        }
        data += count;
        size -= count;
    }
    return 0;
}

void RewindNative(NativeFile file) {
    // A successful move returns the new position, here 0, so it cannot be confused with the
    // failure value.
    if (SetFilePointer(Handle(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        FailWithLastError();
    }
}

std::int64_t SizeNative(NativeFile file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(Handle(file), &size)) {
        FailWithLastError();
    }
    return size.QuadPart;
}

int CloseNative(NativeFile file) noexcept {
    return CloseHandle(Handle(file)) ? 0 : static_cast<int>(GetLastError());
}

bool IsSameNativeFile(NativeFile, const std::string&) {
    // The source is opened without write sharing, so creating it anew already fails with 32.
    return false;
}

bool IsExistingNativeFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WindowsPath(path).c_str());
    // A failed lookup counts as no existing file, whatever its cause.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace corvane
