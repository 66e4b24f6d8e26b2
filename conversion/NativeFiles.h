// The seam to the platform's file calls: one POSIX and one Win32 implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoFile = -1;

// The user's text for an operating-system error code in the Windows numbering.
std::string IoErrorText(int code);

// Each of these fails with ConversionError(IoErrorText(code)).
NativeFile OpenNativeForReading(const std::string& path);
NativeFile CreateNativeForWriting(const std::string& path);
std::size_t ReadNative(NativeFile file, char* buffer, std::size_t size);
void RewindNative(NativeFile file);
std::int64_t SizeNative(NativeFile file);

// These give the error code, 0 when all went well.
int WriteNative(NativeFile file, const char* data, std::size_t size) noexcept;
int CloseNative(NativeFile file) noexcept;
bool IsExistingNativeFile(const std::string& path);
// True when Path names the very file that File has open (through any link).
bool IsSameNativeFile(NativeFile file, const std::string& path);

// The code Windows gives for a file that another open of it does not share.
inline constexpr int kSharingViolation = 32;

}  // namespace corvane
