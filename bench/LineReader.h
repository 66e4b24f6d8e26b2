// Reads a source file line by line: CR LF, CR and LF each end a line; byte 26 ends the input.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "reading/LineBreak.h"
#include "text/TextBuffer.h"

namespace corvane {

class LineReader {
  public:
    explicit LineReader(SourceFile& source);

    // Reads the next line without its break into Line; false when the input has ended.
    bool ReadLine(std::string& line, LineBreak& lineBreak);
    // The same, but Line shows the text where the reader holds it, without a copy when it can:
    // it stays valid until the next read.
    bool ReadLine(std::string_view& line, LineBreak& lineBreak);
    // Goes back to the start of the source.
    void Restart();

  private:
    // Appends the rest of the line that starts at begin_, and reads its break.
    template <typename Text>
    void AppendLine(Text& line, LineBreak& lineBreak);
    // Reads the break that stands at begin_ (a stop): the line ends there.
    LineBreak TakeLineBreak();
    bool AtEndOfInput();
    bool Fill();
    std::size_t FindInBuffer(char byte) const;
    // Where the current line's text ends in the buffer (end_ when not in it).
    std::size_t NextLineStop();

    SourceFile& source_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    std::array<std::size_t, 3> nextStop_{};
    // A line read as a view that the buffer did not hold whole: a text buffer, so that a huge
    // line grows without being copied again and again.
    TextBuffer pieced_;
};

}  // namespace corvane
