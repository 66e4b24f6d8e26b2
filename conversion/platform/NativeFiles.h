// The seam to the platform's file calls: one POSIX and one Win32 implementation. They throw
// nothing: a failure comes back as a value, and the file layer adds the file and the operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "text/ConversionError.h"

namespace corvane {

using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// A platform call's outcome: the operating system's code in the Windows numbering (0: it went
// well) and what that code means.
struct TNativeError {
    int Code = 0;
    TFileFailureCause Cause = TFileFailureCause::Other;
};

// The user's text for an operating-system error code in the Windows numbering.
std::string IoErrorText(int code);

struct TNativeOpen {
    NativeFile File = kNoFile;  // kNoFile when Error says why not
    TNativeError Error;
};

struct TNativeRead {
    std::size_t Count = 0;  // 0 at the end of the file
    TNativeError Error;
};

struct TNativeSize {
    std::int64_t Size = 0;
    TNativeError Error;
};

TNativeOpen OpenNativeForReading(const std::string& path);
TNativeOpen CreateNativeForWriting(const std::string& path);
// Opens an existing file for writing without changing it: whether it may be replaced.
TNativeOpen OpenNativeForWritingAsItIs(const std::string& path);
// Standard input and standard output, as files of their own that closing does not end.
TNativeOpen OpenNativeStandardInput();
TNativeOpen OpenNativeStandardOutput();

// What a path names, its last link followed.
enum class TPathKind : std::uint8_t {
    Missing,  // nothing, or a link to nothing
    File,
    Folder,
    Device,  // a device, a pipe or a socket
};
TPathKind NativePathKind(const std::string& path);
// True where the path itself is a symbolic link.
bool IsNativeLink(const std::string& path);

// A file written under a name of its own until it is whole, then put in place of the output.
// It is created new, so it is nobody else's, with the access rights of the file it will replace.
// Until it is kept, every end of the run removes it. A failure calls DropNativeUnfinished. On
// POSIX a signal runs the handlers of RemoveUnfinishedFilesOnSignals. On Windows the file is
// deleted when its handle closes, also when the process is ended.
TNativeOpen CreateNativeUnfinished(const std::string& path, const std::string& replacing);
// The file is whole: it stays when its handle closes.
TNativeError KeepNativeUnfinished(NativeFile file);
// Renames the kept file over Replacing, a link there included: what the link points to is
// never written.
TNativeError ReplaceNative(const std::string& path, const std::string& replacing) noexcept;
// Closes the unfinished file, if open, and removes it.
void DropNativeUnfinished(NativeFile file, const std::string& path) noexcept;
// SIGINT, SIGTERM and SIGHUP remove the unfinished files, then end the process as they would.
// Nothing is needed on Windows.
void RemoveUnfinishedFilesOnSignals();
TNativeRead ReadNative(NativeFile file, char* buffer, std::size_t size);
TNativeError RewindNative(NativeFile file);
TNativeSize SizeNative(NativeFile file);
TNativeError WriteNative(NativeFile file, const char* data, std::size_t size) noexcept;
TNativeError CloseNative(NativeFile file) noexcept;
bool IsExistingNativeFile(const std::string& path);
// True when Path names the very file that File has open (through any link).
bool IsSameNativeFile(NativeFile file, const std::string& path);

// The code Windows gives for a file that another open of it does not share.
inline constexpr int kSharingViolation = 32;

}  // namespace corvane
