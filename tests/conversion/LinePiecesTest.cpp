// Line pieces from the window: every break, a CR LF that a block's end cuts, and the end of a
// piece after the first end marker on its line, wherever the blocks end.
#include "reading/LinePieces.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace corvane {
namespace {

using test::TempFolder;
using test::WriteBytes;

struct Piece {
    std::string Text;
    LineBreak Break;
    std::size_t Size;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << "'" << piece.Text << "'/" << static_cast<int>(piece.Break) << "/" << piece.Size;
}

// The pieces of Bytes one after the other from its start.
std::vector<Piece> Pieces(const std::string& bytes, std::size_t blockSize) {
    TempFolder folder;
    WriteBytes(folder.File("pieces.adi"), bytes);
    SourceFile source = SourceFile::Open(folder.File("pieces.adi"));
    SourceWindow window(source, blockSize);
    std::vector<Piece> pieces;
    for (std::int64_t at = 0;;) {
        const auto piece = NextLinePiece(window, at);
        if (!piece) {
            return pieces;
        }
        pieces.push_back({std::string(piece->Text), piece->Break, piece->Size});
        at += static_cast<std::int64_t>(piece->Size);
    }
}

constexpr auto CR = LineBreak::CarriageReturn;
constexpr auto LF = LineBreak::LineFeed;
constexpr auto CRLF = LineBreak::CarriageReturnLineFeed;
constexpr auto NONE = LineBreak::None;

TEST(NextLinePiece, GivesEachLineAndItsBreakWhereverTheBlocksEnd) {
    struct Case {
        std::string bytes;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nbb\rc\n\nd",
         {{"a", CRLF, 3}, {"bb", CR, 3}, {"c", LF, 2}, {"", LF, 1}, {"d", NONE, 1}}},
        {"a\r\r\n", {{"a", CR, 2}, {"", CRLF, 2}}},
        {"a\r", {{"a", CR, 2}}},
        // A marker on the line ends the piece after its blanks and one character more...
        {"<A:1>x<EOR> \t<B:1>y<EOR>", {{"<A:1>x<EOR> \t<", NONE, 14}, {"B:1>y<EOR>", NONE, 10}}},
        {"<eor>z", {{"<eor>z", NONE, 6}}},
        // ...and the line's end when only blanks follow it; a part of a marker is text.
        {"x<EOR>  \r\n<EO\r\n", {{"x<EOR>  ", CRLF, 10}, {"<EO", CRLF, 5}}},
        {"x<Eor> ", {{"x<Eor> ", NONE, 7}}},
    };
    for (const auto& c : cases) {
        for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 1u << 20}) {
            EXPECT_EQ(Pieces(c.bytes, blockSize), c.pieces)
                << c.bytes << " in blocks of " << blockSize;
        }
    }
}

TEST(NextLinePiece, HandsALongLineOnInPartsCutBeforeATag) {
    std::string line;
    for (int i = 0; i < 12; ++i) {
        line += "<A:3>abc <B:1>x";
    }
    const std::vector<Piece> whole = {{line, CRLF, line.size() + 2}};
    EXPECT_EQ(Pieces(line + "\r\n", 1u << 20), whole);
    const auto parts = Pieces(line + "\r\n", 7);
    ASSERT_GT(parts.size(), 1u);
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].Break, i + 1 == parts.size() ? CRLF : NONE) << i;
        EXPECT_TRUE(i == 0 || parts[i].Text.starts_with('<')) << parts[i];
        joined += parts[i].Text;
    }
    EXPECT_EQ(joined, line);
}

// A line that starts with the rest of a marker that a line break cut: the blanks after it go
// with the text after them, so no part may end among them.
TEST(NextLinePiece, CutsNoPartWithinTheBlanksAfterTheRestOfACutMarker) {
    for (const std::string rest : {">", "r>", "oR>", "EOR>"}) {
        // A long value after them, or blanks longer than a part.
        for (const std::string& blanks : {std::string(" \t "), std::string(70, ' ')}) {
            const std::string line =
                rest + blanks + "<NOTES:70>" + std::string(70, 'n') + "<CALL:4>DL1A";
            const auto parts = Pieces(line + "\r\n", 7);
            ASSERT_GT(parts.size(), 1u) << rest;
            EXPECT_TRUE(parts.front().Text.starts_with(rest + blanks + "<")) << parts.front();
            std::string joined;
            for (const Piece& part : parts) {
                joined += part.Text;
            }
            EXPECT_EQ(joined, line);
        }
    }
}

TEST(NextLinePiece, EndsALongLineAtItsMarkerWhereverItStands) {
    // Tags and near misses of a marker: a ">" three or five places after a "<", a marker's
    // start without its ">"; long enough for the many places looked at in one step.
    const std::string decoys = "<A:1>x<E<B:12>abcdefghijkl<EOR<C:1>y<eo><EORR>z<D:10>0123456789";
    for (std::size_t place = 0; place <= decoys.size(); ++place) {
        const std::string line = decoys.substr(0, place) + "<eOr> z";
        const std::string bytes = line + decoys.substr(place) + "\r\n";
        for (const std::size_t blockSize : {7u, 1u << 20}) {
            const auto pieces = Pieces(bytes, blockSize);
            ASSERT_FALSE(pieces.empty());
            EXPECT_EQ(pieces.front(), (Piece{line, NONE, line.size()}))
                << "marker at " << place << " in blocks of " << blockSize;
        }
    }
}

}  // namespace
}  // namespace corvane
