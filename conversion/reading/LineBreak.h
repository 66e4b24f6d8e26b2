// The three line breaks of a source (CR LF, CR and LF), and the byte that ends it.
#pragma once

#include <string_view>

namespace corvane {

enum class LineBreak { None, CarriageReturn, LineFeed, CarriageReturnLineFeed };

// A Ctrl-Z ends the source: nothing after it is read.
constexpr char kEndOfFileMark = 26;

// The bytes of a line break as they stood in the source.
constexpr std::string_view LineBreakText(LineBreak lineBreak) {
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

}  // namespace corvane
