// The baseline's line reader: CR LF, CR and LF, byte 26, and the read buffer's edge.
#include "LineReader.h"

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace corvane {
namespace {

using test::TempFolder;

// One line as the reader gave it. The defaulted comparison lets EXPECT_EQ hold whole vectors of
// lines against each other.
struct ReadLine {
    std::string text;
    LineBreak lineBreak;
    bool operator==(const ReadLine&) const = default;
};

// Used by the test framework to print a line when an expectation fails; the break shows as its
// enumerator's number.
std::ostream& operator<<(std::ostream& out, const ReadLine& line) {
    return out << "'" << line.text << "'/" << static_cast<int>(line.lineBreak);
}

// The lines as copies; reading them as views must give the same.
std::vector<ReadLine> ReadAllLines(const std::string& bytes) {
    TempFolder folder;
    const auto path = folder.File("lines.adi");
    test::WriteBytes(path, bytes);
    SourceFile source = SourceFile::Open(path);
    LineReader reader(source);
    std::vector<ReadLine> lines;
    ReadLine line;
    while (reader.ReadLine(line.text, line.lineBreak)) {
        lines.push_back(line);
    }

    // The first pass has used up the input, so without this the second would start at the end and
    // read nothing.
    reader.Restart();
    std::vector<ReadLine> viewed;
    std::string_view view;
    while (reader.ReadLine(view, line.lineBreak)) {
        // The view is copied before the next call, so the comparison doesn't depend on how long
        // its bytes stay valid.
        viewed.push_back({std::string(view), line.lineBreak});
    }
    EXPECT_EQ(viewed, lines) << "read as views";
    return lines;
}

constexpr auto CR = LineBreak::CarriageReturn;
constexpr auto LF = LineBreak::LineFeed;
constexpr auto CRLF = LineBreak::CarriageReturnLineFeed;
constexpr auto NONE = LineBreak::None;

TEST(LineReader, EndsLinesAtCrLfCrAndLf) {
    struct Case {
        std::string bytes;
        std::vector<ReadLine> lines;
    };
    // A break at the very end opens no further empty line. In "a\r\r\nb" the first CR ends "a"
    // alone, and the second pairs with the LF to end an empty line. LF CR is no pair, so "a\n\rb"
    // holds an empty line too.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {{"a", NONE}}},
        {"a\r\nb\r\n", {{"a", CRLF}, {"b", CRLF}}},
        {"a\rb\nc", {{"a", CR}, {"b", LF}, {"c", NONE}}},
        {"a\n\rb", {{"a", LF}, {"", CR}, {"b", NONE}}},
        {"\r\n\r\n", {{"", CRLF}, {"", CRLF}}},
        {"a\r\r\nb", {{"a", CR}, {"", CRLF}, {"b", NONE}}},
        {std::string("a\0b\n", 4), {{std::string("a\0b", 3), LF}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
    }
}

TEST(LineReader, StopsAtTheFirstByte26) {
    struct Case {
        std::string bytes;
        std::vector<ReadLine> lines;
    };
    // The literals are split after \x1a because a following "a", "b" or "c" would be read as
    // another hex digit of the escape. A line cut off by byte 26 has no break, and an empty rest
    // before it gives no line.
    const std::vector<Case> cases = {
        {"a\r\nb\x1a"
         "c\r\nd",
         {{"a", CRLF}, {"b", NONE}}},
        {"a\r\n\x1a"
         "b",
         {{"a", CRLF}}},
        {"a\r\x1a\n", {{"a", CR}}},
        {"\x1a"
         "abc",
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes;
    }
}

TEST(LineReader, KeepsACrLfWholeAcrossTheReadBuffer) {
    // The read buffer holds 65536 bytes: put the CR last in it and the LF first in the next.
    const std::string first(65535, 'x');
    // The x's fill offsets 0 to 65534, so the CR falls on 65535 and the LF on 65536. The second
    // line is longer than the buffer, so it can't fit in one fill.
    const std::string second(70000, 'y');
    const auto lines = ReadAllLines(first + "\r\n" + second + "\r\n" + "z");
    EXPECT_EQ(lines, (std::vector<ReadLine>{{first, CRLF}, {second, CRLF}, {"z", NONE}}));
}

TEST(LineReader, RestartsFromTheBeginning) {
    TempFolder folder;
    const auto path = folder.File("again.adi");
    test::WriteBytes(path, "one\r\ntwo\r\n");
    SourceFile source = SourceFile::Open(path);
    LineReader reader(source);
    std::string line;
    LineBreak lineBreak{};
    while (reader.ReadLine(line, lineBreak)) {
    }
    reader.Restart();
    ASSERT_TRUE(reader.ReadLine(line, lineBreak));
    EXPECT_EQ(line, "one");
}

}  // namespace
}  // namespace corvane
