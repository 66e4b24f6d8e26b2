// Buffered line reading with the line rules of the conversion.
#include "LineReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ProcessorFeatures.h"

namespace corvane {

namespace {

constexpr std::size_t kReadBufferSize = 1 << 16;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = 26;

// The bytes that end a line's text, in the order of LineReader's stop table.
constexpr std::array<char, 3> kLineStops = {kCarriageReturn, kLineFeed, kEndOfFileMark};

// Line breaks in Text, a CR at its end counted as one. Counted in blocks small enough for
// byte-wide counters, so that the loop vectorises.
[[gnu::always_inline]] inline std::int64_t CountLineBreaksIn(const char* begin, const char* end) {
    std::int64_t breaks = end[-1] == kCarriageReturn || end[-1] == kLineFeed ? 1 : 0;
    const char* const last = end - 1;
    for (const char* block = begin; block < last;) {
        const char* const blockEnd = block + std::min<std::ptrdiff_t>(last - block, 240);
        std::uint8_t inBlock = 0;
        for (const char* p = block; p != blockEnd; ++p) {
            inBlock += static_cast<std::uint8_t>((p[0] == kLineFeed) |
                                                 ((p[0] == kCarriageReturn) & (p[1] != kLineFeed)));
        }
        breaks += inBlock;
        block = blockEnd;
    }
    return breaks;
}

#if defined(CORVANE_HAS_AVX2_SCANS)
[[gnu::target("avx2")]] std::int64_t CountLineBreaksWide(const char* begin, const char* end) {
    return CountLineBreaksIn(begin, end);
}
#endif

std::int64_t CountLineBreaks(const char* begin, const char* end) {
#if defined(CORVANE_HAS_AVX2_SCANS)
    if (UseWideScans()) {
        return CountLineBreaksWide(begin, end);
    }
#endif
    return CountLineBreaksIn(begin, end);
}

}  // namespace

std::string_view LineBreakText(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::CarriageReturn:
            return "\r";
        case LineBreak::LineFeed:
            return "\n";
        case LineBreak::CarriageReturnLineFeed:
            return "\r\n";
        case LineBreak::None:
            break;
    }
    return {};
}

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

std::int64_t CountLines(SourceFile& source) {
    // The reader's rule counted over whole buffers: a line ends at every LF and every CR not
    // followed by LF; byte 26 ends the input; text after the last break is one more line.
    std::vector<char> buffer(kReadBufferSize);
    std::int64_t breaks = 0;
    bool textAfterLastBreak = false;
    bool endedWithCarriageReturn = false;
    for (std::size_t size; (size = source.Read(buffer.data(), buffer.size())) != 0;) {
        const char* const begin = buffer.data();
        const auto* const mark = static_cast<const char*>(std::memchr(begin, kEndOfFileMark, size));
        const char* const end = mark == nullptr ? begin + size : mark;
        if (end != begin) {
            // A CR LF cut by the buffer was counted at its CR.
            breaks += CountLineBreaks(begin, end) -
                      (endedWithCarriageReturn && *begin == kLineFeed ? 1 : 0);
            endedWithCarriageReturn = end[-1] == kCarriageReturn;
            textAfterLastBreak = !endedWithCarriageReturn && end[-1] != kLineFeed;
        }
        if (mark != nullptr) {
            break;
        }
    }
    return breaks + (textAfterLastBreak ? 1 : 0);
}

}  // namespace corvane
