// Failures in words for the console; the window keeps the texts it has always shown.
#include "RunFailureText.h"

namespace corvane::cli {

namespace {

// Builds the one-line failure messages. RunFailureText joins the quoted source, the word for the
// operation and the cause for a file's failure, and falls back to the error's own text for others.
// OneLine is separate: the code that prints a message applies it, so the texts built here may
// still hold control characters from a path.
std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

const char* OperationWord(TFileOperation operation) {
    switch (operation) {
        case TFileOperation::Open:
            return "open";
        case TFileOperation::Create:
            return "create";
        case TFileOperation::Read:
            return "read";
        case TFileOperation::Replace:
            return "replace";
        case TFileOperation::Write:
            // Leaves the switch for the return below, which also gives the function a result on
            // every path.
            break;
    }
    return "write";
}

// The cause in words, and the code that the window's text was chosen by; a missing file or
// folder needs no code to be understood.
std::string CauseText(const TFileFailure& failure) {
    const std::string code = "I/O error " + std::to_string(failure.Code);
    // The inner parentheses make a std::string first; without them two character pointers would be
    // added, which does not compile.
    const auto explained = [&](const char* words) { return words + (" (" + code + ")"); };
    switch (failure.Cause) {
        case TFileFailureCause::NotFound:
            return "it does not exist";
        case TFileFailureCause::FolderNotFound:
            return "its folder does not exist";
        case TFileFailureCause::IsAFolder:
            return explained("it is a folder");
        case TFileFailureCause::AccessDenied:
            return explained("access is denied");
        case TFileFailureCause::DiskFull:
            return explained("the disk is full");
        case TFileFailureCause::InUse:
            return explained("another program has it open");
        case TFileFailureCause::TooManyOpenFiles:
            return explained("too many files are open");
        case TFileFailureCause::AlreadyExists:
            return explained("it exists already");
        case TFileFailureCause::Other:
            // With no words for the cause, the code stands alone, as in "I/O error 5".
            break;
    }
    return code;
}

}  // namespace

std::string RunFailureText(const std::string& source, const ConversionError& error) {
    const auto& failure = error.FileFailure();
    if (!failure) {
        return Quoted(source) + ": " + ErrorBoxText(error.Text());
    }
    // The paths are compared as text, so another spelling of the source is quoted in full. For a
    // missing source "a.adi" the line reads: "a.adi": cannot open it: it does not exist.
    const std::string file = failure->Path == source ? "it" : Quoted(failure->Path);
    return Quoted(source) + ": cannot " + OperationWord(failure->Operation) + " " + file + ": " +
           CauseText(*failure) + ".";
}

std::string OutOfMemoryText(const std::string& source) {
    return Quoted(source) + ": out of memory.";
}

std::string OneLine(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 letters whole; the unsigned byte is
        // needed for that where char is signed. A backslash passes too, so Windows paths keep
        // their look.
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            // High half first, always two digits: 0x1B gives 1 and b, and 0x07 gives 07.
            line += kDigits[byte >> 4];
            line += kDigits[byte & 0xF];
        }
    }
    return line;
}

}  // namespace corvane::cli
