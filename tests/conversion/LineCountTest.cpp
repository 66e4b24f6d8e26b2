// Counting lines for the progress bar: every kind of break, byte 26, and the read buffer's edge,
// by the wide scan and the plain one alike.
#include "reading/LineCount.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "text/ProcessorFeatures.h"

namespace corvane {
namespace {

using test::TempFolder;

// Counted by the wide scan where the processor has it; the plain scan must count the same.
std::int64_t LinesCounted(const std::string& bytes) {
    TempFolder folder;
    const auto path = folder.File("count.adi");
    test::WriteBytes(path, bytes);
    SourceFile source = SourceFile::Open(path);
    const std::int64_t counted = CountLines(source);
    source.Rewind();
    LimitScanWidth(TScanWidth::Plain);
    EXPECT_EQ(CountLines(source), counted) << "counted by the plain scan";
    LimitScanWidth(TScanWidth::Avx2);
    return counted;
}

TEST(CountLines, CountsEveryBreakAndTextAfterTheLast) {
    struct Case {
        std::string bytes;
        std::int64_t lines;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        {"a\r\nb\r\n", 2},
        {"a\rb\nc", 3},
        {"a\n\rb", 3},
        {"\r\n\r\n", 2},
        {"a\r\r\nb", 3},
        {std::string("a\0b\n", 4), 1},
        // Byte 26 ends the input.
        {"a\r\nb\x1a"
         "c\r\nd",
         2},
        {"a\r\n\x1a"
         "b",
         1},
        {"a\r\x1a\n", 1},
        {"\x1a"
         "abc",
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesCounted(c.bytes), c.lines) << c.bytes;
    }
}

TEST(CountLines, CountsABreakAtTheReadBuffersEdgeOnce) {
    // The count reads 65536 bytes at a time: a CR LF across the edge is one break, a lone CR or
    // LF there one each.
    const std::string first(65535, 'x');
    EXPECT_EQ(LinesCounted(first + "\r\n" + std::string(70000, 'y') + "\r\nz"), 3);
    struct Case {
        std::string edge;
        std::int64_t lines;
    };
    for (const auto& c : {Case{"\r\r", 3}, Case{"\n\n", 3}, Case{"\r\x1a", 1}, Case{"\n", 2},
                          Case{"\r", 2}, Case{"y\n", 2}, Case{"y\r", 2}}) {
        EXPECT_EQ(LinesCounted(first + c.edge + "y"), c.lines) << static_cast<int>(c.edge[0]);
    }
}

TEST(CountLines, CountsLinesOfNoTextByTheThousand) {
    // Every byte a break: more breaks together than a byte-wide counter holds.
    EXPECT_EQ(LinesCounted(std::string(1000, '\n')), 1000);
    EXPECT_EQ(LinesCounted(std::string(1000, '\r')), 1000);
    EXPECT_EQ(LinesCounted(std::string(1000, '\r') + std::string(1000, '\n')), 1999);
}

}  // namespace
}  // namespace corvane
