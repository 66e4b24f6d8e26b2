// The one error type of a run: it carries the exact text the user is shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane {

class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& text) : std::runtime_error(text), text_(text) {}

    // The whole text; what() stops at a NUL byte, which a quoted length text may hold.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

// "'%s' is not a valid integer value"; a text over 32 characters is quoted by its start.
ConversionError NotAValidInteger(std::string_view text);

// The text of the application's error box: a "." is appended when the last byte sorts above ".".
std::string ErrorBoxText(std::string_view text);

}  // namespace corvane
