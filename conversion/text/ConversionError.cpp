// Texts of failures as the user sees them.
#include "text/ConversionError.h"

namespace corvane {

namespace {
constexpr std::size_t kLongestQuotedText = 32;
}

ConversionError NotAValidInteger(std::string_view text) {
    std::string quoted(text.substr(0, kLongestQuotedText));
    if (text.size() > kLongestQuotedText) {
        quoted += "...";
    }
    return ConversionError("'" + quoted + "' is not a valid integer value");
}

std::string ErrorBoxText(std::string_view text) {
    std::string shown(text);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') {
        shown += '.';
    }
    return shown;
}

}  // namespace corvane
