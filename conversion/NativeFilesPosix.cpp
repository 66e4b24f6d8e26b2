// POSIX file calls; errno is mapped to the Windows codes whose texts the user knows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ConversionError.h"
#include "NativeFiles.h"

namespace corvane {

namespace {

// Several errno values share one Windows code, so the user sees one text for them: EACCES, EPERM
// and EROFS all give 5.
int WindowsCodeFor(int error) {
    switch (error) {
        case ENOENT:
            return 2;
        case ENOTDIR:
        case ENAMETOOLONG:
            return 3;
        case EMFILE:
        case ENFILE:
            return 4;
        case EACCES:
        case EPERM:
        case EROFS:
            return 5;
        default:
            return error;
    }
}

// Call it directly after the failed call, before anything else can overwrite errno.
[[noreturn]] void FailWithErrno() {
    throw ConversionError(IoErrorText(WindowsCodeFor(errno)));
}

int Descriptor(NativeFile file) {
    return static_cast<int>(file);
}

NativeFile OpenOrFail(const std::string& path, int flags) {
    // O_CLOEXEC keeps the descriptor out of programs this process starts. The mode counts only
    // when O_CREAT makes a file, and the umask cuts it down: 0666 under umask 022 gives 0644.
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        FailWithErrno();
    }
    return descriptor;
}

}  // namespace

NativeFile OpenNativeForReading(const std::string& path) {
    return OpenOrFail(path, O_RDONLY);
}

NativeFile CreateNativeForWriting(const std::string& path) {
    // O_TRUNC empties an existing file as it opens, even when it is the source, so
    // SourceFile::RefuseToBeReplacedBy has to be asked first.
    return OpenOrFail(path, O_WRONLY | O_CREAT | O_TRUNC);
}

std::size_t ReadNative(NativeFile file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(Descriptor(file), buffer, size);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        // A signal that interrupts the read before any byte arrives is no failure, so the read is
        // repeated.
        if (errno != EINTR) {
            FailWithErrno();
        }
    }
}

int WriteNative(NativeFile file, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t count = ::write(Descriptor(file), data, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return WindowsCodeFor(errno);
        }
        // One write may take only part of the data: if 600 of 1000 bytes go out, the next round
        // starts at byte 600 with 400 left.
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return 0;
}

void RewindNative(NativeFile file) {
    if (::lseek(Descriptor(file), 0, SEEK_SET) < 0) {
        FailWithErrno();
    }
}

std::int64_t SizeNative(NativeFile file) {
    struct stat status {};
    if (::fstat(Descriptor(file), &status) != 0) {
        FailWithErrno();
    }
    return status.st_size;
}

int CloseNative(NativeFile file) noexcept {
    return ::close(Descriptor(file)) == 0 ? 0 : WindowsCodeFor(errno);
}

bool IsSameNativeFile(NativeFile file, const std::string& path) {
    struct stat open {};
    struct stat named {};
    // Device and inode together identify a file, and stat follows symbolic links. A path that
    // names nothing yet gives false, so a new output name passes.
    return ::fstat(Descriptor(file), &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool IsExistingNativeFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace corvane
