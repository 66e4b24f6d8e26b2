// Reading a block: the record held moves to the front, and the room grows only for a record
// longer than a block, and shrinks again once such a record has gone.
#include "reading/SourceWindow.h"

#include <algorithm>
#include <cstring>

#include "reading/LineBreak.h"

namespace corvane {

namespace {

// Blocks of room past which a window holds a long record rather than what it reads.
constexpr std::size_t kLongRoom = 4;

}  // namespace

SourceWindow::SourceWindow(SourceFile& source, std::size_t blockSize)
    : source_(source), blockSize_(blockSize), room_(blockSize) {
    buffer_.Reserve(room_ + 1 + kPadding);
    MarkEnd();
}

void SourceWindow::MarkEnd() {
    char* const end = buffer_.Data() + size_;
    *end = '<';
    std::memset(end + 1, 0, kPadding);
}

bool SourceWindow::ReadMore(std::int64_t keep) {
    if (ended_) {
        return false;
    }
    const auto dropped = static_cast<std::size_t>(keep - base_);
    if (dropped != 0) {
        std::memmove(buffer_.Data(), buffer_.Data() + dropped, size_ - dropped);
        size_ -= dropped;
        base_ = keep;
    }
    // The room that a long record took is given back once it has gone: assembly, which may
    // hold the same record, does not hold it twice meanwhile.
    if (room_ > kLongRoom * blockSize_ && size_ < blockSize_) {
        room_ = 2 * blockSize_;
        buffer_.ShrinkTo(room_ + 1 + kPadding);
    }
    // Half a block at least, so that a record cut by a block's end costs one move, not many.
    if (room_ - size_ <= blockSize_ / 2) {
        room_ = std::max(2 * room_, size_ + blockSize_);
        buffer_.Reserve(room_ + 1 + kPadding);
    }
    const std::size_t wanted = std::min(blockSize_, room_ - size_);
    char* const fresh = buffer_.Data() + size_;
    std::size_t read = source_.Read(fresh, wanted);
    if (const auto* mark = static_cast<const char*>(std::memchr(fresh, kEndOfFileMark, read))) {
        read = static_cast<std::size_t>(mark - fresh);
        ended_ = true;
    }
    ended_ = ended_ || read == 0;
    size_ += read;
    if (read != 0) {
        lastByte_ = buffer_.Data()[size_ - 1];
    }
    MarkEnd();
    return true;
}

}  // namespace corvane
