// The source's bytes as the conversion reads them: in blocks, up to the first byte 26, held from
// the start of what is being read on, with a "<" after them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Files.h"
#include "text/TextBuffer.h"

namespace corvane {

class SourceWindow {
  public:
    // Zero bytes after the "<" that follows the bytes at hand.
    static constexpr std::size_t kPadding = 64;

    // Reads at most BlockSize bytes at a time; tests make it small, so that the ends of the
    // blocks fall everywhere in a record.
    SourceWindow(SourceFile& source, std::size_t blockSize);

    // The bytes at hand from Offset on, which must be held: at least the bytes from the Keep of
    // the last ReadMore. A "<" follows them, then kPadding zero bytes.
    std::string_view From(std::int64_t offset) const {
        const auto start = static_cast<std::size_t>(offset - base_);
        return {buffer_.Data() + start, size_ - start};
    }
    // The offset of the first byte held, and after the last.
    std::int64_t Begin() const { return base_; }
    std::int64_t End() const { return base_ + static_cast<std::int64_t>(size_); }
    // The bytes read at a time.
    std::size_t BlockSize() const { return blockSize_; }
    // No byte follows End: the file or a byte 26 ended the input.
    bool Ended() const { return ended_; }
    // The last byte read is a CR or an LF.
    bool EndsInLineBreak() const { return lastByte_ == '\r' || lastByte_ == '\n'; }

    // Reads the next bytes after End, keeping those from Keep on (Keep at most End); false when
    // the input had ended already. Views of the bytes held become invalid.
    bool ReadMore(std::int64_t keep);

  private:
    // Puts the "<" and the padding after the bytes held.
    void MarkEnd();

    SourceFile& source_;
    std::size_t blockSize_;
    // The bytes held, the "<" and the padding. It grows through realloc, which moves a large
    // block by mapping its pages anew: a record of many megabytes is not held twice meanwhile,
    // and the room not read into yet takes no memory.
    TextBuffer buffer_;
    std::size_t room_;       // for bytes in the buffer, besides the "<" and the padding
    std::int64_t base_ = 0;  // the offset of the first byte held
    std::size_t size_ = 0;   // of the bytes held
    bool ended_ = false;
    char lastByte_ = 0;
};

}  // namespace corvane
