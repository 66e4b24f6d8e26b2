// Reading a block: the record held moves to the front, and the room grows only for a record
// longer than a block.
#include "reading/SourceWindow.h"

#include <algorithm>
#include <cstring>

#include "reading/LineBreak.h"

namespace corvane {

SourceWindow::SourceWindow(SourceFile& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), buffer_(blockSize + 1 + kPadding, '\0') {
    buffer_[0] = '<';
}

bool SourceWindow::ReadMore(std::int64_t keep) {
    if (ended_) {
        return false;
    }
    const auto dropped = static_cast<std::size_t>(keep - base_);
    if (dropped != 0) {
        std::memmove(buffer_.data(), buffer_.data() + dropped, size_ - dropped);
        size_ -= dropped;
        base_ = keep;
    }
    const std::size_t room = buffer_.size() - 1 - kPadding;
    // Half a block at least, so that a record cut by a block's end costs one move, not many.
    if (room - size_ <= blockSize_ / 2) {
        buffer_.resize(std::max(2 * room, size_ + blockSize_) + 1 + kPadding, '\0');
    }
    const std::size_t wanted = std::min(blockSize_, buffer_.size() - 1 - kPadding - size_);
    char* const fresh = buffer_.data() + size_;
    std::size_t read = source_.Read(fresh, wanted);
    if (const auto* mark = static_cast<const char*>(std::memchr(fresh, kEndOfFileMark, read))) {
        read = static_cast<std::size_t>(mark - fresh);
        ended_ = true;
    }
    ended_ = ended_ || read == 0;
    size_ += read;
    if (read != 0) {
        lastByte_ = buffer_[size_ - 1];
    }
    buffer_[size_] = '<';
    return true;
}

void SourceWindow::Rewind() {
    source_.Rewind();
    base_ = 0;
    size_ = 0;
    ended_ = false;
    lastByte_ = 0;
    buffer_[0] = '<';
}

}  // namespace corvane
