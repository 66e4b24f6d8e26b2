// Win32 file calls with wide paths, so any file name opens and GetLastError is the real code.
#include <windows.h>

#include <algorithm>

#include "platform/NativeFiles.h"
#include "platform/WindowsPath.h"
#include "platform/WindowsText.h"

namespace corvane {

namespace {

TFileFailureCause CauseOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
            return TFileFailureCause::NotFound;
        case ERROR_PATH_NOT_FOUND:
            return TFileFailureCause::FolderNotFound;
        case ERROR_ACCESS_DENIED:
            return TFileFailureCause::AccessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return TFileFailureCause::DiskFull;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return TFileFailureCause::InUse;
        case ERROR_TOO_MANY_OPEN_FILES:
            return TFileFailureCause::TooManyOpenFiles;
        default:
            return TFileFailureCause::Other;
    }
}

// The code is already in the Windows numbering, so it is passed on unchanged and only the cause is
// worked out.
TNativeError LastError() {
    const DWORD code = GetLastError();
    return {static_cast<int>(code), CauseOf(code)};
}

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
// missing path would pass for a folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// ReadFile and WriteFile count in 32 bits: larger transfers go in pieces of this size.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

// Capped before the cast: 4 GiB cast straight to a DWORD would be 0, and a write loop would never
// get on.
DWORD TransferSize(std::size_t size) {
    return static_cast<DWORD>(std::min(size, kLargestTransfer));
}

HANDLE Handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// Gives kNoFile on failure, which has the same value, -1, as INVALID_HANDLE_VALUE.
TNativeOpen Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
    const std::wstring windowsPath = WindowsPath(WideFromUtf8(path));
    const HANDLE handle = CreateFileW(windowsPath.c_str(), access, sharing, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        return {reinterpret_cast<NativeFile>(handle), {}};
    }
    // Taken before IsFolder runs, whose own system call may replace the last error.
    TNativeError error = LastError();
    // Windows refuses a folder as a file with "access denied"; the user is told what it is.
    if (error.Cause == TFileFailureCause::AccessDenied && IsFolder(windowsPath)) {
        // Only the cause changes; the code stays 5, so IoErrorText still gives "File access
        // denied".
        error.Cause = TFileFailureCause::IsAFolder;
    }
    return {kNoFile, error};
}

}  // namespace

// Sharing for reading alone makes this fail while another program has the file open for writing,
// and keeps new writers out until the handle is closed.
TNativeOpen OpenNativeForReading(const std::string& path) {
    return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}

// CREATE_ALWAYS empties an existing file; others may read the output while it is being written.
TNativeOpen CreateNativeForWriting(const std::string& path) {
    return Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
}

// A single call, so a request above 1 GiB gets at most 1 GiB; the caller goes on until the count
// is 0, which ReadFile reports as success at the end of a file.
TNativeRead ReadNative(NativeFile file, char* buffer, std::size_t size) {
    DWORD count = 0;
    if (!ReadFile(Handle(file), buffer, TransferSize(size), &count, nullptr)) {
        return {0, LastError()};
    }
    return {count, {}};
}

// Goes on by what each call really wrote: 2.5 GiB takes at least three calls. A size of 0 makes no
// call and succeeds, as when an empty buffer is flushed.
TNativeError WriteNative(NativeFile file, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        DWORD count = 0;
        if (!WriteFile(Handle(file), data, TransferSize(size), &count, nullptr)) {
            return LastError();
        }
        data += count;
        size -= count;
    }
    return {};
}

// Without a high part the call returns the new low position, which is 0 here, so
// INVALID_SET_FILE_POINTER can only mean failure.
TNativeError RewindNative(NativeFile file) {
    if (SetFilePointer(Handle(file), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return LastError();
    }
    return {};
}

TNativeSize SizeNative(NativeFile file) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(Handle(file), &size)) {
        return {0, LastError()};
    }
    return {size.QuadPart, {}};
}

TNativeError CloseNative(NativeFile file) noexcept {
    return CloseHandle(Handle(file)) ? TNativeError{} : LastError();
}

// With false, SourceFile::RefuseToBeReplacedBy lets the path through, and the refusal comes from
// CreateNativeForWriting instead, with the cause InUse.
bool IsSameNativeFile(NativeFile, const std::string&) {
    // The source is opened without write sharing, so creating it anew already fails with 32.
    return false;
}

bool IsExistingNativeFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WindowsPath(WideFromUtf8(path)).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace corvane
