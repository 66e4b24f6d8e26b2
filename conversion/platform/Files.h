// The source and output files, opened by the platform's own calls so failures carry its codes.
// Every failure is a ConversionError with the I/O text and the failed file operation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "platform/NativeFiles.h"
#include "text/TextBuffer.h"

namespace corvane {

// The name that stands for standard input as a source and for standard output as an output.
inline constexpr std::string_view kStandardStream = "-";

// True when Path names an existing file; a folder does not count.
bool IsExistingFile(const std::string& path);

// Owns one open platform file; closes it quietly when destroyed.
class FileHandle {
  public:
    explicit FileHandle(NativeFile file) : file_(file) {}
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle();

    NativeFile Get() const { return file_; }
    // Closes now and gives the platform's outcome.
    TNativeError Close() noexcept;
    // Gives the file up to the caller, who closes it.
    NativeFile Release() noexcept;

  private:
    NativeFile file_;
};

// A file opened for reading only; other programs may read it meanwhile, never write it.
// Its failures name it by the path it was opened with.
class SourceFile {
  public:
    // kStandardStream opens standard input.
    static SourceFile Open(const std::string& path);

    // Reads up to Size bytes; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    void Rewind();
    std::int64_t Size() const;
    // Fails as Windows does (a sharing violation) when Path names this very file.
    void RefuseToBeReplacedBy(const std::string& path) const;
    void Close();

  private:
    SourceFile(NativeFile file, std::string path) : handle_(file), path_(std::move(path)) {}
    FileHandle handle_;
    std::string path_;
};

// The output of a run, written through a buffer. A file is written under a name of its own and
// renamed over the output once it is whole: "qso_new.adi" is written as
// "qso_new.adi.corvane-unfinished". An earlier file of the output's name stays as it was until
// then; a failure or a signal leaves it so. A link at the output's name is replaced by the new
// file.
// A device or a pipe there (and kStandardStream: standard output) is written where it stands.
class OutputFile {
  public:
    static OutputFile Create(const std::string& path);

    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) noexcept = default;
    // Without Close: removes the unfinished file, or writes out what is buffered to a device.
    ~OutputFile();

    void Write(std::string_view text);
    // Writes Text followed by CR LF, the line end of every output.
    void WriteLine(std::string_view text);
    // The buffer itself, for lines built in place without a copy; WriteIfFull writes it out
    // once it holds a block.
    TextBuffer& LineBuffer() { return buffer_; }
    void WriteIfFull();
    // Writes what is buffered, closes, and puts the file in place of the output; fails with the
    // first error, as a write or as the replacing of the output.
    void Close();

  private:
    OutputFile(NativeFile file, std::string path, std::string unfinished);
    void Flush();
    void WriteThrough(std::string_view text);

    FileHandle handle_;
    std::string path_;        // the output, by which failures name it
    std::string unfinished_;  // the file written until Close; empty where the output is
    TextBuffer buffer_;
};

}  // namespace corvane
