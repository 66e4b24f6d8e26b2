// Buffered line reading with the line rules of the conversion.
#include "LineReader.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

constexpr std::size_t kReadBufferSize = 1 << 16;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFileMark = 26;

constexpr std::array<bool, 256> MakeLineStopTable() {
    std::array<bool, 256> table{};
    table[static_cast<unsigned char>(kCarriageReturn)] = true;
    table[static_cast<unsigned char>(kLineFeed)] = true;
    table[static_cast<unsigned char>(kEndOfFileMark)] = true;
    return table;
}

constexpr auto kLineStops = MakeLineStopTable();

const char* FindLineStop(const char* begin, const char* end) {
    return std::find_if(begin, end,
                        [](char c) { return kLineStops[static_cast<unsigned char>(c)]; });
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

bool LineReader::ReadLine(std::string& line, LineBreak& lineBreak) {
    line.clear();
    return ReadLineInto(&line, lineBreak);
}

bool LineReader::SkipLine() {
    LineBreak ignored{};
    return ReadLineInto(nullptr, ignored);
}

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
    return !ended_;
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

bool LineReader::ReadLineInto(std::string* line, LineBreak& lineBreak) {
    if (AtEndOfInput()) {
        return false;
    }
    lineBreak = LineBreak::None;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            return true;
        }
        const char* start = buffer_.data() + begin_;
        const char* stop = FindLineStop(start, buffer_.data() + end_);
        if (line != nullptr) {
            line->append(start, stop);
        }
        begin_ = static_cast<std::size_t>(stop - buffer_.data());
        if (begin_ == end_) {
            continue;
        }
        const char found = buffer_[begin_++];
        if (found == kEndOfFileMark) {
            ended_ = true;
            begin_ = end_ = 0;
            return true;
        }
        if (found == kLineFeed) {
            lineBreak = LineBreak::LineFeed;
            return true;
        }
        lineBreak = LineBreak::CarriageReturn;
        if ((begin_ < end_ || Fill()) && buffer_[begin_] == kLineFeed) {
            ++begin_;
            lineBreak = LineBreak::CarriageReturnLineFeed;
        }
        return true;
    }
}

std::int64_t CountLines(SourceFile& source) {
    LineReader reader(source);
    std::int64_t count = 0;
    while (reader.SkipLine()) {
        ++count;
    }
    return count;
}

}  // namespace corvane
