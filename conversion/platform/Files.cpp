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

SourceFile SourceFile::Open(const std::string& path) {
    const TNativeOpen opened = OpenNativeForReading(path);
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

OutputFile::OutputFile(NativeFile file, std::string path) : handle_(file), path_(std::move(path)) {}

OutputFile OutputFile::Create(const std::string& path) {
    const TNativeOpen created = CreateNativeForWriting(path);
    FailOnError(TFileOperation::Create, path, created.Error);
    return OutputFile(created.File, path);
}

OutputFile::~OutputFile() {
    if (handle_.Get() != kNoFile) {
        // The run has already failed; its first error is the one the user sees.
        WriteNative(handle_.Get(), buffer_.Data(), buffer_.Size());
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
    FailOnError(TFileOperation::Write, path_, handle_.Close());
}

}  // namespace corvane
