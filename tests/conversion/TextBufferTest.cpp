// Building text from pieces.
#include "text/TextBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

// Compares a buffer built from pieces with a std::string given the same steps, then checks
// cutting, clearing and reserving. Piece lengths run from 0 to 36, so empty pieces are among them.
TEST(TextBuffer, KeepsEveryPieceInOrderWhileItGrows) {
    TextBuffer buffer;
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        const std::string piece(static_cast<std::size_t>(i % 37), static_cast<char>('a' + i % 26));
        buffer += piece;
        expected += piece;
        buffer += '|';
        expected += '|';
        buffer.Append(static_cast<std::size_t>(i % 5), '0');
        expected.append(static_cast<std::size_t>(i % 5), '0');
        buffer += std::string_view{};
    }
    EXPECT_EQ(buffer.View(), expected);

    buffer.CutTo(10);
    buffer += "+";
    EXPECT_EQ(buffer.View(), expected.substr(0, 10) + "+");
    buffer.Clear();
    buffer += "again";
    EXPECT_EQ(buffer.View(), "again");
}

TEST(TextBuffer, KeepsItsTextInPlaceWithinTheRoomReserved) {
    TextBuffer buffer;
    buffer += "start";
    // The loop adds 1000 bytes to the 5 already there, so the room reserved must count on top of
    // the text held for the address to stay the same.
    buffer.Reserve(1000);
    const char* const place = buffer.Data();
    for (int i = 0; i < 100; ++i) {
        buffer += "0123456789";
    }
    EXPECT_EQ(buffer.Data(), place);
    EXPECT_EQ(buffer.Size(), 1005U);
    EXPECT_EQ(buffer.View().substr(0, 15), "start0123456789");
}

}  // namespace
}  // namespace corvane
