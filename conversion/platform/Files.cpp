// Owning and buffering on top of the platform's file calls.
#include "platform/Files.h"

#include <utility>

#include "text/ConversionError.h"

namespace corvane {

namespace {

// As large as a block of the source, so that a block costs about one write.
constexpr std::size_t kOutputBufferSize = 1 << 20;

[[noreturn]] void Fail(TFileOperation operation, const std::string& path,
                       const TNativeError& error) {
    throw ConversionError(IoErrorText(error.Code),
                          TFileFailure{operation, path, error.Code, error.Cause});
}

void FailOnError(TFileOperation operation, const std::string& path, const TNativeError& error) {
    if (error.Code != 0) {
        Fail(operation, path, error);
    }
}

}  // namespace

bool IsExistingFile(const std::string& path) {
    return IsExistingNativeFile(path);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : file_(std::exchange(other.file_, kNoFile)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (file_ != kNoFile) {
            CloseNative(file_);
        }
        file_ = std::exchange(other.file_, kNoFile);
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (file_ != kNoFile) {
        // A run that already failed reports its first error; this close only frees the file.
        CloseNative(file_);
    }
}

TNativeError FileHandle::Close() noexcept {
    return CloseNative(std::exchange(file_, kNoFile));
}

NativeFile FileHandle::Release() noexcept {
    return std::exchange(file_, kNoFile);
}

SourceFile SourceFile::Open(const std::string& path) {
    const TNativeOpen opened =
        path == kStandardStream ? OpenNativeStandardInput() : OpenNativeForReading(path);
    FailOnError(TFileOperation::Open, path, opened.Error);
    return SourceFile(opened.File, path);
}

std::size_t SourceFile::Read(char* buffer, std::size_t size) {
    const TNativeRead read = ReadNative(handle_.Get(), buffer, size);
    FailOnError(TFileOperation::Read, path_, read.Error);
    return read.Count;
}

void SourceFile::Rewind() {
    FailOnError(TFileOperation::Read, path_, RewindNative(handle_.Get()));
}

std::int64_t SourceFile::Size() const {
    const TNativeSize size = SizeNative(handle_.Get());
    FailOnError(TFileOperation::Read, path_, size.Error);
    return size.Size;
}

void SourceFile::RefuseToBeReplacedBy(const std::string& path) const {
    if (IsSameNativeFile(handle_.Get(), path)) {
        Fail(TFileOperation::Create, path, {kSharingViolation, TFileFailureCause::InUse});
    }
}

void SourceFile::Close() {
    FailOnError(TFileOperation::Read, path_, handle_.Close());
}

namespace {

// Suffixes tried for an unfinished file's name, from none on, where a file of that name exists:
// one left by a run that the system ended, or one of a run at the same time.
constexpr int kUnfinishedNamesTried = 100;

std::string UnfinishedName(const std::string& output, int attempt) {
    std::string name = output + ".corvane-unfinished";
    return attempt == 0 ? name : name + "-" + std::to_string(attempt);
}

// Fails as creating the output would where an existing file of its name may not be replaced:
// it is read-only, or another program holds it open without sharing it.
void CheckReplaceable(const std::string& path) {
    if (IsNativeLink(path)) {
        return;  // the link is replaced, and what it points to is left alone
    }
    TNativeOpen opened = OpenNativeForWritingAsItIs(path);
    FailOnError(TFileOperation::Create, path, opened.Error);
    CloseNative(opened.File);
}

}  // namespace

OutputFile::OutputFile(NativeFile file, std::string path, std::string unfinished)
    : handle_(file), path_(std::move(path)), unfinished_(std::move(unfinished)) {}

OutputFile OutputFile::Create(const std::string& path) {
    if (path == kStandardStream) {
        const TNativeOpen opened = OpenNativeStandardOutput();
        FailOnError(TFileOperation::Create, path, opened.Error);
        return OutputFile(opened.File, path, "");
    }
    const TPathKind kind = NativePathKind(path);
    // A folder fails here with today's words; a device is written where it stands.
    if (kind == TPathKind::Folder || kind == TPathKind::Device) {
        const TNativeOpen created = CreateNativeForWriting(path);
        FailOnError(TFileOperation::Create, path, created.Error);
        return OutputFile(created.File, path, "");
    }
    if (kind == TPathKind::File) {
        CheckReplaceable(path);
    }
    for (int attempt = 0;; ++attempt) {
        const std::string unfinished = UnfinishedName(path, attempt);
        const TNativeOpen created = CreateNativeUnfinished(unfinished, path);
        if (created.File != kNoFile) {
            return OutputFile(created.File, path, unfinished);
        }
        if (created.Error.Cause != TFileFailureCause::AlreadyExists ||
            attempt + 1 == kUnfinishedNamesTried) {
            TNativeError error = created.Error;
            if (error.Cause == TFileFailureCause::NotFound) {
                // The file itself would be made: what is missing is a folder on its way.
                error.Cause = TFileFailureCause::FolderNotFound;
            }
            Fail(TFileOperation::Create, path, error);
        }
    }
}

OutputFile::~OutputFile() {
    if (handle_.Get() == kNoFile) {
        return;
    }
    // The run has already failed; its first error is the one the user sees.
    if (unfinished_.empty()) {
        WriteNative(handle_.Get(), buffer_.Data(), buffer_.Size());
    } else {
        DropNativeUnfinished(handle_.Release(), unfinished_);
    }
}

void OutputFile::Write(std::string_view text) {
    if (buffer_.Size() + text.size() > kOutputBufferSize) {
        Flush();
    }
    if (text.size() >= kOutputBufferSize) {
        WriteThrough(text);
    } else {
        buffer_ += text;
    }
}

void OutputFile::WriteLine(std::string_view text) {
    Write(text);
    Write("\r\n");
}

void OutputFile::WriteIfFull() {
    if (buffer_.Size() >= kOutputBufferSize) {
        Flush();
    }
}

void OutputFile::WriteThrough(std::string_view text) {
    FailOnError(TFileOperation::Write, path_, WriteNative(handle_.Get(), text.data(), text.size()));
}

void OutputFile::Flush() {
    const TNativeError error = WriteNative(handle_.Get(), buffer_.Data(), buffer_.Size());
    // Cleared either way, so a failed write is not tried again when the file is dropped.
    buffer_.Clear();
    FailOnError(TFileOperation::Write, path_, error);
}

void OutputFile::Close() {
    Flush();
    if (unfinished_.empty()) {
        FailOnError(TFileOperation::Write, path_, handle_.Close());
        return;
    }
    const NativeFile file = handle_.Release();
    // Each failure removes the unfinished file, still open only before it is closed.
    const auto failOn = [this](const TNativeError& error, NativeFile open,
                               TFileOperation operation) {
        if (error.Code != 0) {
            DropNativeUnfinished(open, unfinished_);
            Fail(operation, path_, error);
        }
    };
    failOn(KeepNativeUnfinished(file), file, TFileOperation::Write);
    failOn(CloseNative(file), kNoFile, TFileOperation::Write);
    failOn(ReplaceNative(unfinished_, path_), kNoFile, TFileOperation::Replace);
}

}  // namespace corvane
