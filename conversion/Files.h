// The source and output files, opened by the platform's own calls so failures carry its codes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "NativeFiles.h"
#include "TextBuffer.h"

namespace corvane {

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
    // Closes now and fails with the I/O text when the platform reports an error.
    void Close();

  private:
    NativeFile file_;
};

// A file opened for reading only; other programs may read it meanwhile, never write it.
class SourceFile {
  public:
    static SourceFile Open(const std::string& path);

    // Reads up to Size bytes; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    void Rewind();
    std::int64_t Size() const;
    // Fails as Windows does (a sharing violation) when Path names this very file.
    void RefuseToBeReplacedBy(const std::string& path) const;
    void Close() { handle_.Close(); }

  private:
    explicit SourceFile(NativeFile file) : handle_(file) {}
    FileHandle handle_;
};

// A file created anew (an existing one is emptied), written through a buffer.
class OutputFile {
  public:
    static OutputFile Create(const std::string& path);

    OutputFile(OutputFile&&) noexcept = default;
    OutputFile& operator=(OutputFile&&) noexcept = default;
    // Writes out what is buffered, so a failed run leaves what it wrote before the failure.
    ~OutputFile();

    void Write(std::string_view text);
    // Writes Text followed by CR LF, the line end of every output.
    void WriteLine(std::string_view text);
    // The buffer itself, for lines built in place without a copy; WriteIfFull writes it out
    // once it holds a block.
    TextBuffer& LineBuffer() { return buffer_; }
    void WriteIfFull();
    // Writes what is buffered and closes; fails with the I/O text of the first error.
    void Close();

  private:
    explicit OutputFile(NativeFile file);
    void Flush();
    void WriteThrough(std::string_view text);

    FileHandle handle_;
    TextBuffer buffer_;
};

}  // namespace corvane
