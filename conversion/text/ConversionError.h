// The one error type of a run: it carries the exact text the user is shown.
#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace corvane {

// What was being done to a file when it failed; a failed close of the output counts as a write,
// and Replace is the putting of the whole output in place of the file of its name.
enum class TFileOperation { Open, Create, Read, Write, Replace };

// Why a file operation failed, as the platform layer reads its error code.
enum class TFileFailureCause {
    NotFound,
    FolderNotFound,
    IsAFolder,
    AccessDenied,
    DiskFull,
    InUse,  // another open of the file does not share it
    TooManyOpenFiles,
    AlreadyExists,
    Other,
};

// A failed file operation: which file, what was done to it, and why.
struct TFileFailure {
    TFileOperation Operation;
    std::string Path;  // as the run was given it
    int Code;          // the code the text was chosen by, in the Windows numbering
    TFileFailureCause Cause;
};

class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& text) : std::runtime_error(text), text_(text) {}
    ConversionError(const std::string& text, std::optional<TFileFailure> fileFailure)
        : std::runtime_error(text), text_(text), fileFailure_(std::move(fileFailure)) {}

    // The whole text; what() stops at a NUL byte, which a quoted length text may hold.
    const std::string& Text() const { return text_; }
    // The file that failed, for a front end that names it; the window shows only the text.
    const std::optional<TFileFailure>& FileFailure() const { return fileFailure_; }

  private:
    std::string text_;
    std::optional<TFileFailure> fileFailure_;
};

// "'%s' is not a valid integer value"; a text over 32 characters is quoted by its start.
ConversionError NotAValidInteger(std::string_view text);

// The text of the application's error box: a "." is appended when the last byte sorts above ".".
std::string ErrorBoxText(std::string_view text);

// What a failure says to the user: a run's own text whole, "Out of memory" when memory ran out,
// else the failure's own words.
std::string FailureMessage(const std::exception& failure);

}  // namespace corvane
