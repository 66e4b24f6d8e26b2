// The window over the source: blocks, what it keeps, byte 26, the room it grows, reading again.
#include "reading/SourceWindow.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace corvane {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Checks how a window over a file moves forward: ReadMore(offset) adds a block and may drop what
// lies before the offset, and From(offset) shows the bytes held from there on. The fixture writes
// the bytes to a real file and keeps it open in source_ while a window reads it. At() also reads
// the byte just behind the view, which must be "<".
class SourceWindowTest : public testing::Test {
  protected:
    SourceFile& Source(const std::string& bytes) {
        source_.reset();  // Windows lets no one write a file that is open for reading
        WriteBytes(folder_.File("source.adi"), bytes);
        source_.emplace(SourceFile::Open(folder_.File("source.adi")));
        return *source_;
    }
    // Bytes at hand from Offset, checked for the "<" that must follow them.
    static std::string At(const SourceWindow& window, std::int64_t offset) {
        const std::string_view bytes = window.From(offset);
        EXPECT_EQ(bytes.data()[bytes.size()], '<');
        return std::string(bytes);
    }

    TempFolder folder_;
    std::optional<SourceFile> source_;
};

TEST_F(SourceWindowTest, ReadsABlockAtATimeUntilTheFileEnds) {
    SourceWindow window(Source("abcdefg\r\n"), 4);
    EXPECT_EQ(At(window, 0), "");
    EXPECT_TRUE(window.ReadMore(0));
    EXPECT_EQ(At(window, 0), "abcd");
    EXPECT_TRUE(window.ReadMore(0));
    EXPECT_EQ(At(window, 0), "abcdefg\r");
    EXPECT_TRUE(window.ReadMore(6));
    EXPECT_EQ(window.Begin(), 6);
    EXPECT_EQ(At(window, 6), "g\r\n");
    // The third block held 1 byte of the 4 asked for, yet the end counts as found at the next
    // read, which adds nothing but still returns true. The read after that returns false.
    EXPECT_FALSE(window.Ended());
    EXPECT_TRUE(window.ReadMore(9));
    EXPECT_TRUE(window.Ended());
    EXPECT_EQ(window.End(), 9);
    EXPECT_TRUE(window.EndsInLineBreak());
    EXPECT_FALSE(window.ReadMore(9));
}

TEST_F(SourceWindowTest, GrowsForWhatItKeepsAndKeepsItWhole) {
    const std::string record(10'000, 'r');
    SourceWindow window(Source(record + "!"), 16);
    while (!window.Ended()) {
        window.ReadMore(0);
    }
    // 10,001 bytes in blocks of 16: the reads ask to keep offset 0, so nothing may be dropped.
    EXPECT_EQ(At(window, 0), record + "!");
    EXPECT_FALSE(window.EndsInLineBreak());
}

TEST_F(SourceWindowTest, EndsTheInputAtTheFirstByte26) {
    for (const std::size_t blockSize : {1u, 3u, 64u}) {
        // The literal is split because \x1acd would be read as one escape. Blocks of 1, 3 and 64
        // put byte 26 alone, last in its block and amid it.
        SourceWindow window(Source("ab\x1a"
                                   "cd\x1a"),
                            blockSize);
        while (window.ReadMore(0)) {
        }
        EXPECT_EQ(At(window, 0), "ab") << blockSize;
        EXPECT_TRUE(window.Ended());
    }
}

}  // namespace
}  // namespace corvane
