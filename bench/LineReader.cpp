// Buffered line reading with the line rules of the conversion, for the baseline that copies lines.
#include "LineReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace corvane {

namespace {

constexpr std::size_t kReadBufferSize = 1 << 16;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// The bytes that end a line's text, in the order of LineReader's stop table.
constexpr std::array<char, 3> kLineStops = {kCarriageReturn, kLineFeed, kEndOfFileMark};

}  // namespace

LineReader::LineReader(SourceFile& source) : source_(source), buffer_(kReadBufferSize) {}

void LineReader::Restart() {
    source_.Rewind();
    begin_ = end_ = 0;
    ended_ = false;
}

bool LineReader::Fill() {
    if (ended_) {
        return false;
    }
    begin_ = 0;
    end_ = source_.Read(buffer_.data(), buffer_.size());
    ended_ = end_ == 0;
    for (std::size_t stop = 0; stop < kLineStops.size(); ++stop) {
        nextStop_[stop] = FindInBuffer(kLineStops[stop]);
    }
    return !ended_;
}

std::size_t LineReader::FindInBuffer(char byte) const {
    const void* found = std::memchr(buffer_.data() + begin_, byte, end_ - begin_);
    return found == nullptr
               ? end_
               : static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
}

std::size_t LineReader::NextLineStop() {
    // Each kind of stop is looked up again only once the reader has passed it: linear
    // whatever mix of line ends the source has.
    std::size_t nearest = end_;
    for (std::size_t stop = 0; stop < kLineStops.size(); ++stop) {
        if (nextStop_[stop] < begin_) {
            nextStop_[stop] = FindInBuffer(kLineStops[stop]);
        }
        nearest = std::min(nearest, nextStop_[stop]);
    }
    return nearest;
}

bool LineReader::AtEndOfInput() {
    if (begin_ == end_ && !Fill()) {
        return true;
    }
    if (buffer_[begin_] == kEndOfFileMark) {
        ended_ = true;
        begin_ = end_ = 0;
    }
    return ended_;
}

template <typename Text>
void LineReader::AppendLine(Text& line, LineBreak& lineBreak) {
    lineBreak = LineBreak::None;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            return;
        }
        const std::size_t stop = NextLineStop();
        line += std::string_view(buffer_.data() + begin_, stop - begin_);
        begin_ = stop;
        if (begin_ != end_) {
            lineBreak = TakeLineBreak();
            return;
        }
    }
}

bool LineReader::ReadLine(std::string& line, LineBreak& lineBreak) {
    line.clear();
    if (AtEndOfInput()) {
        return false;
    }
    AppendLine(line, lineBreak);
    return true;
}

bool LineReader::ReadLine(std::string_view& line, LineBreak& lineBreak) {
    if (AtEndOfInput()) {
        return false;
    }
    // Most lines lie whole in the buffer, with the character after their stop: a CR's LF is
    // then seen without reading on, which would overwrite the line.
    const std::size_t stop = NextLineStop();
    if (end_ - stop >= 2) {
        line = std::string_view(buffer_.data() + begin_, stop - begin_);
        begin_ = stop;
        lineBreak = TakeLineBreak();
        return true;
    }
    pieced_.Clear();
    AppendLine(pieced_, lineBreak);
    line = pieced_.View();
    return true;
}

LineBreak LineReader::TakeLineBreak() {
    const char found = buffer_[begin_++];
    if (found == kEndOfFileMark) {
        // The text read so far stays in the buffer: only the positions say that it has ended.
        ended_ = true;
        begin_ = end_ = 0;
        return LineBreak::None;
    }
    if (found == kLineFeed) {
        return LineBreak::LineFeed;
    }
    if ((begin_ < end_ || Fill()) && buffer_[begin_] == kLineFeed) {
        ++begin_;
        return LineBreak::CarriageReturnLineFeed;
    }
    return LineBreak::CarriageReturn;
}

}  // namespace corvane
