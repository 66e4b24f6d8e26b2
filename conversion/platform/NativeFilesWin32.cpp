// Win32 file calls with wide paths, so any file name opens and GetLastError is the real code.
#include <windows.h>

#include <algorithm>
#include <new>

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
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return TFileFailureCause::AlreadyExists;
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

std::wstring NativePath(const std::string& path) {
    return WindowsPath(WideFromUtf8(path));
}

TNativeOpen Open(const std::string& path, DWORD access, DWORD sharing, DWORD disposition) {
    const std::wstring windowsPath = NativePath(path);
    const HANDLE handle = CreateFileW(windowsPath.c_str(), access, sharing, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        return {reinterpret_cast<NativeFile>(handle), {}};
    }
    TNativeError error = LastError();
    // Windows refuses a folder as a file with "access denied"; the user is told what it is.
    if (error.Cause == TFileFailureCause::AccessDenied && IsFolder(windowsPath)) {
        error.Cause = TFileFailureCause::IsAFolder;
    }
    return {kNoFile, error};
}

TNativeOpen Duplicate(DWORD standardHandle) {
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(standardHandle), GetCurrentProcess(),
                         &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return {kNoFile, LastError()};
    }
    return {reinterpret_cast<NativeFile>(duplicate), {}};
}

// Whether the file goes when its handle closes.
bool SetDeletedOnClose(NativeFile file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return SetFileInformationByHandle(Handle(file), FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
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

TNativeOpen OpenNativeForWritingAsItIs(const std::string& path) {
    return Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
}

TNativeOpen OpenNativeStandardInput() {
    return Duplicate(STD_INPUT_HANDLE);
}

TNativeOpen OpenNativeStandardOutput() {
    return Duplicate(STD_OUTPUT_HANDLE);
}

TPathKind NativePathKind(const std::string& path) {
    const std::wstring windowsPath = NativePath(path);
    const DWORD attributes = GetFileAttributesW(windowsPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return TPathKind::Missing;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return TPathKind::Folder;
    }
    // A device or a pipe is no disk file; opening it for its attributes does nothing to it.
    const HANDLE handle = CreateFileW(windowsPath.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return TPathKind::File;
    }
    const DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? TPathKind::File : TPathKind::Device;
}

bool IsNativeLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TNativeOpen CreateNativeUnfinished(const std::string& path, const std::string&) {
    TNativeOpen created = Open(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ, CREATE_NEW);
    if (created.File != kNoFile && !SetDeletedOnClose(created.File, true)) {
        const TNativeError error = LastError();
        CloseHandle(Handle(created.File));
        DeleteFileW(NativePath(path).c_str());
        return {kNoFile, error};
    }
    return created;
}

TNativeError KeepNativeUnfinished(NativeFile file) {
    return SetDeletedOnClose(file, false) ? TNativeError{} : LastError();
}

TNativeError ReplaceNative(const std::string& path, const std::string& replacing) noexcept {
    try {
        if (!MoveFileExW(NativePath(path).c_str(), NativePath(replacing).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return LastError();
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {ERROR_NOT_ENOUGH_MEMORY, TFileFailureCause::Other};
    }
}

void DropNativeUnfinished(NativeFile file, const std::string& path) noexcept {
    if (file != kNoFile) {
        // Marked to be deleted on close since it was made, unless it was kept.
        CloseHandle(Handle(file));
    }
    try {
        DeleteFileW(NativePath(path).c_str());
    } catch (const std::bad_alloc&) {
        // Too little memory left for the path: the file stays, named as unfinished.
    }
}

void RemoveUnfinishedFilesOnSignals() {
    // A console's Ctrl-C, Ctrl-Break or close ends the process, and the system then deletes an
    // unfinished file with its handle.
}

TNativeRead ReadNative(NativeFile file, char* buffer, std::size_t size) {
    DWORD count = 0;
    if (!ReadFile(Handle(file), buffer, TransferSize(size), &count, nullptr)) {
        // A pipe ends so once its writer has closed it.
        return GetLastError() == ERROR_BROKEN_PIPE ? TNativeRead{} : TNativeRead{0, LastError()};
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
    const DWORD attributes = GetFileAttributesW(NativePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace corvane
