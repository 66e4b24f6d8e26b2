// POSIX file calls; errno is mapped to the Windows codes whose texts the user knows.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/NativeFiles.h"

namespace corvane {

namespace {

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

TFileFailureCause CauseOf(int error) {
    switch (error) {
        case ENOENT:
            return TFileFailureCause::NotFound;
        case ENOTDIR:
            return TFileFailureCause::FolderNotFound;
        case EISDIR:
            return TFileFailureCause::IsAFolder;
        case EACCES:
        case EPERM:
        case EROFS:
            return TFileFailureCause::AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return TFileFailureCause::DiskFull;
        case ETXTBSY:
            return TFileFailureCause::InUse;
        case EMFILE:
        case ENFILE:
            return TFileFailureCause::TooManyOpenFiles;
        case EEXIST:
            return TFileFailureCause::AlreadyExists;
        default:
            return TFileFailureCause::Other;
    }
}

// Must come right after the failed call, since any later library call may overwrite errno; one
// copy feeds both mappings, so code and cause describe the same failure.
TNativeError LastError() {
    const int error = errno;
    return {WindowsCodeFor(error), CauseOf(error)};
}

int Descriptor(NativeFile file) {
    return static_cast<int>(file);
}

// The mode counts only when O_CREAT makes the file, and the process's umask still takes bits away.
// O_CLOEXEC keeps the descriptor from programs started by exec.
TNativeOpen Open(const std::string& path, int flags) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return {kNoFile, LastError()};
    }
    return {descriptor, {}};
}

// A standard stream as a file of its own, which closing does not end.
TNativeOpen Duplicate(int standardStream) {
    const int descriptor = ::fcntl(standardStream, F_DUPFD_CLOEXEC, 0);
    return descriptor < 0 ? TNativeOpen{kNoFile, LastError()} : TNativeOpen{descriptor, {}};
}

// The unfinished files that a signal removes. A run writes one at a time; tests may hold a few.
struct TUnfinishedSlot {
    volatile std::sig_atomic_t Used = 0;
    std::array<char, 4096> Path{};
};
std::array<TUnfinishedSlot, 4> unfinishedFiles;

void NoteUnfinished(const std::string& path) {
    if (path.size() >= TUnfinishedSlot{}.Path.size()) {
        return;
    }
    for (TUnfinishedSlot& slot : unfinishedFiles) {
        if (slot.Used == 0) {
            std::memcpy(slot.Path.data(), path.c_str(), path.size() + 1);
            slot.Used = 1;
            return;
        }
    }
}

void ForgetUnfinished(const std::string& path) {
    for (TUnfinishedSlot& slot : unfinishedFiles) {
        if (slot.Used != 0 && path == slot.Path.data()) {
            slot.Used = 0;
            return;
        }
    }
}

// Only calls that are safe in a signal handler: unlink, then the signal's own action again.
extern "C" void RemoveUnfinishedAndEnd(int signal) {
    for (const TUnfinishedSlot& slot : unfinishedFiles) {
        if (slot.Used != 0) {
            ::unlink(slot.Path.data());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

TNativeOpen OpenNativeForReading(const std::string& path) {
    return Open(path, O_RDONLY);
}

// O_TRUNC empties an existing file at once, so a check with IsSameNativeFile helps only before
// this call.
TNativeOpen CreateNativeForWriting(const std::string& path) {
    TNativeOpen created = Open(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (created.Error.Cause == TFileFailureCause::NotFound) {
        // The file itself would be made: what is missing is a folder on its way.
        created.Error.Cause = TFileFailureCause::FolderNotFound;
    }
    return created;
}

TNativeOpen OpenNativeForWritingAsItIs(const std::string& path) {
    return Open(path, O_WRONLY | O_NONBLOCK);
}

TNativeOpen OpenNativeStandardInput() {
    return Duplicate(STDIN_FILENO);
}

TNativeOpen OpenNativeStandardOutput() {
    return Duplicate(STDOUT_FILENO);
}

TPathKind NativePathKind(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return TPathKind::Missing;
    }
    if (S_ISREG(status.st_mode)) {
        return TPathKind::File;
    }
    return S_ISDIR(status.st_mode) ? TPathKind::Folder : TPathKind::Device;
}

bool IsNativeLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TNativeOpen CreateNativeUnfinished(const std::string& path, const std::string& replacing) {
    // Noted first: a signal between the open and the note would leave the file behind.
    NoteUnfinished(path);
    TNativeOpen created = Open(path, O_WRONLY | O_CREAT | O_EXCL);
    if (created.File == kNoFile) {
        ForgetUnfinished(path);
        return created;
    }
    // The new output keeps the access rights of the file it replaces.
    struct stat replaced {};
    if (::stat(replacing.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
        ::fchmod(Descriptor(created.File), replaced.st_mode & 07777);
    }
    return created;
}

TNativeError KeepNativeUnfinished(NativeFile) {
    return {};
}

TNativeError ReplaceNative(const std::string& path, const std::string& replacing) noexcept {
    if (::rename(path.c_str(), replacing.c_str()) != 0) {
        return LastError();
    }
    ForgetUnfinished(path);
    return {};
}

void DropNativeUnfinished(NativeFile file, const std::string& path) noexcept {
    if (file != kNoFile) {
        CloseNative(file);
    }
    ::unlink(path.c_str());
    ForgetUnfinished(path);
}

void RemoveUnfinishedFilesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A signal that the caller ignores, as nohup does with SIGHUP, stays ignored.
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
            continue;
        }
        action = {};
        action.sa_handler = RemoveUnfinishedAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

// May give fewer bytes than asked for before the end of the file; only a count of 0 for a nonzero
// size means the end. A read interrupted by a signal is repeated.
TNativeRead ReadNative(NativeFile file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(Descriptor(file), buffer, size);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), {}};
        }
        if (errno != EINTR) {
            return {0, LastError()};
        }
    }
}

TNativeError WriteNative(NativeFile file, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t count = ::write(Descriptor(file), data, size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return LastError();
        }
        // A write may take only part: of 10 bytes with 6 taken, the next round starts 6 further on
        // with 4 left.
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return {};
}

TNativeError RewindNative(NativeFile file) {
    return ::lseek(Descriptor(file), 0, SEEK_SET) < 0 ? LastError() : TNativeError{};
}

TNativeSize SizeNative(NativeFile file) {
    struct stat status {};
    if (::fstat(Descriptor(file), &status) != 0) {
        return {0, LastError()};
    }
    return {status.st_size, {}};
}

// Not repeated on EINTR, unlike read and write: the descriptor may already be free and its number
// in use for another file.
TNativeError CloseNative(NativeFile file) noexcept {
    return ::close(Descriptor(file)) == 0 ? TNativeError{} : LastError();
}

// Device and inode together identify a file, and stat follows symbolic links, so hard and symbolic
// links both match. A path that can't be looked up gives false, as for an output not yet made.
bool IsSameNativeFile(NativeFile file, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(Descriptor(file), &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool IsExistingNativeFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace corvane
