// Counting a source's lines for the progress bar, a whole buffer at a time.
#include "reading/LineCount.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "reading/LineBreak.h"
#include "text/ProcessorFeatures.h"

namespace corvane {

namespace {

constexpr std::size_t kReadBufferSize = 1 << 16;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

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

#if defined(CORVANE_HAS_X86_SCANS)
[[gnu::target("avx2")]] std::int64_t CountLineBreaksWide(const char* begin, const char* end) {
    return CountLineBreaksIn(begin, end);
}
#endif

std::int64_t CountLineBreaks(const char* begin, const char* end) {
#if defined(CORVANE_HAS_X86_SCANS)
    if (UseWideScans()) {
        return CountLineBreaksWide(begin, end);
    }
#endif
    return CountLineBreaksIn(begin, end);
}

}  // namespace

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
