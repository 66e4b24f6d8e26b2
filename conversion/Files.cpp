// Owning and buffering on top of the platform's file calls.
#include "Files.h"

#include <utility>

#include "ConversionError.h"

namespace corvane {

namespace {

// As large as a block of the source, so that a block costs about one write.
constexpr std::size_t kOutputBufferSize = 1 << 20;

void FailOnError(int error) {
    if (error != 0) {
        throw ConversionError(IoErrorText(error));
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

void FileHandle::Close() {
    FailOnError(CloseNative(std::exchange(file_, kNoFile)));
}

SourceFile SourceFile::Open(const std::string& path) {
    return SourceFile(OpenNativeForReading(path));
}

std::size_t SourceFile::Read(char* buffer, std::size_t size) {
    return ReadNative(handle_.Get(), buffer, size);
}

void SourceFile::Rewind() {
    RewindNative(handle_.Get());
}

std::int64_t SourceFile::Size() const {
    return SizeNative(handle_.Get());
}

void SourceFile::RefuseToBeReplacedBy(const std::string& path) const {
    if (IsSameNativeFile(handle_.Get(), path)) {
        throw ConversionError(IoErrorText(kSharingViolation));
    }
}

OutputFile::OutputFile(NativeFile file) : handle_(file) {}

OutputFile OutputFile::Create(const std::string& path) {
    return OutputFile(CreateNativeForWriting(path));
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
    FailOnError(WriteNative(handle_.Get(), text.data(), text.size()));
}

void OutputFile::Flush() {
    const int error = WriteNative(handle_.Get(), buffer_.Data(), buffer_.Size());
    // Cleared either way, so a failed write is not tried again when the file is dropped.
    buffer_.Clear();
    FailOnError(error);
}

void OutputFile::Close() {
    Flush();
    handle_.Close();
}

}  // namespace corvane
