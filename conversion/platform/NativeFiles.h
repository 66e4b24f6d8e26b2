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
