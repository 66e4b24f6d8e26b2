// The header copied wherever the blocks end: its lines, where the records start and on which line.
#include "reading/Header.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "TestFiles.h"

namespace corvane {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

struct HeaderCase {
    std::string source, header;
    std::int64_t recordsStart, recordsLine;
};

// Copies the header of each case's source, read in blocks of each size, and checks the copy and
// where the records start.
void ExpectHeaders(const std::vector<HeaderCase>& cases,
                   std::initializer_list<std::size_t> blockSizes) {
    TempFolder folder;
    for (const auto& c : cases) {
        for (const std::size_t blockSize : blockSizes) {
            WriteBytes(folder.File("log.adi"), c.source);
            SourceFile source = SourceFile::Open(folder.File("log.adi"));
            SourceWindow window(source, blockSize);
            OutputFile output = OutputFile::Create(folder.File("header.adi"));
            const THeaderEnd end = CopyHeader(window, output);
            output.Close();
            const std::string what =
                c.source.substr(0, 40) + " in blocks of " + std::to_string(blockSize);
            EXPECT_TRUE(ReadBytes(folder.File("header.adi")) == c.header) << what;
            EXPECT_EQ(end.RecordsStart, c.recordsStart) << what;
            EXPECT_EQ(end.RecordsLine, c.recordsLine) << what;
            // The records are read on from the window as it was left.
            EXPECT_LE(window.Begin(), end.RecordsStart) << what;
        }
    }
}

TEST(CopyHeader, CopiesTheLinesUpToTheMarkerWhereverTheBlocksEnd) {
    ExpectHeaders(
        {
            {"Export\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n<CALL:4>DL1A<EOR>\r\n",
             "Export\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n", 33, 4},
            // Any break is written as CR LF; a CR LF cut by a block's end is one break.
            {"a\rb\n\n<eoh>  \n<CALL", "a\r\nb\r\n\r\n<eoh>  \r\n", 13, 5},
            {"\xEF\xBB\xBFh\r\n<Eoh>", "\xEF\xBB\xBFh\r\n<Eoh>\r\n", 11, 2},
            // A field after the first marker on its line starts the records there.
            {"h <EOH> <CALL:4>DL1A<EOR>", "h <EOH>\r\n", 7, 1},
            {"<EOH>x<EOH><C:1>y", "<EOH>\r\n", 5, 1},
            {"<EOH> end\r\n<C:1>y", "<EOH> end\r\n", 11, 2},
            // No marker, or one after byte 26: no header, and the records from the first byte.
            {"<CALL:4>DL1A<EOR>\r\n<EO", "", 0, 1},
            {"h\r\n\x1a<EOH>\r\n", "", 0, 1},
            {"", "", 0, 1},
        },
        {1u, 2u, 3u, 4u, 7u, 1u << 20});
}

// A header ends within the first megabyte: the search holds no more, so that a log of one
// long line without a marker, or a pipe, is read once in little memory.
TEST(CopyHeader, FindsNoHeaderWhoseMarkerLiesPastTheFirstMegabyte) {
    const std::string text(1 << 20, 'h');
    const std::string shorter = text.substr(0, text.size() - 20);
    ExpectHeaders(
        {
            {"a\r\n" + shorter + "\r\n<EOH>\r\n<C:1>y<EOR>", "a\r\n" + shorter + "\r\n<EOH>\r\n",
             static_cast<std::int64_t>(shorter.size()) + 12, 4},
            {"a\r\n" + text + "\r\n<EOH>\r\n<C:1>y<EOR>", "", 0, 1},
            {text + text, "", 0, 1},
        },
        {4096u, 1u << 16});
}

}  // namespace
}  // namespace corvane
