// Texts of failures as the user sees them.
#include "text/ConversionError.h"

#include <new>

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

std::string FailureMessage(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const ConversionError*>(&failure)) {
        return error->Text();
    }
    // A record too long for the memory left: the library's own words would be its type's name.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return "Out of memory";
    }
    return failure.what();
}

}  // namespace corvane
