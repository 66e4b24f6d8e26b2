// A small parser for the few options of corvane-convert.
#include "CommandLine.h"

#include <algorithm>

#include "LogCodePage.h"
#include "SourcePaths.h"
#include "platform/Files.h"

namespace corvane::cli {

namespace {

// Turns the argument list into a TCommandLine, and that into the settings for one source.
// ParseCommandLine walks the arguments once with an ArgumentCursor; ApplyOption handles one option
// and may move the same cursor on to fetch its value, and what is not an option becomes a source.
// Values are checked as they are read, but the combination of options only after the source
// patterns are expanded. What the checks here refuse leaves as a UsageError, so the caller gets
// either a command line or an exception.
constexpr std::size_t kLongestComment = 40;

// True for an empty text too, so ParseDate tests the length as well. The plain comparison refuses
// the signs and spaces that std::stoi would accept, as in "+024".
bool IsDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 2024 and 2000 are leap years; 1900 is not, as it divides by 100 but not by 400.
bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Month must be 1 to 12, since it indexes the table directly; ParseDate tests it before calling.
int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Takes the value of an option: "--name=VALUE", "-xVALUE" or the next argument.
class ArgumentCursor {
  public:
    explicit ArgumentCursor(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool AtEnd() const { return next_ == arguments_.size(); }
    // Needs AtEnd to be false: the loop in ParseCommandLine and TakeValueOf both test that first.
    const std::string& Take() { return arguments_[next_++]; }
    std::string TakeValueOf(const std::string& option) {
        if (AtEnd()) {
            throw UsageError("option " + option + " needs a value");
        }
        // The next argument is taken whatever it looks like: "-c -q" makes "-q" the comment, and
        // "-o -" names standard output.
        return Take();
    }

  private:
    // Held by reference: the vector must outlive the cursor and stay unchanged while strings from
    // Take are in use.
    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
};

// The well-formed UTF-8 sequences by their first byte (the Unicode standard's table 3-7): the
// second byte's bounds leave out overlong forms, surrogates and code points beyond U+10FFFF.
struct TUtf8Lead {
    unsigned char First, Last;  // the range of first bytes
    std::size_t Length;
    // Unused in the one-byte row, which has no second byte to test.
    unsigned char SecondLow, SecondHigh;
};
constexpr TUtf8Lead kUtf8Leads[] = {
    {0x00, 0x7F, 1, 0, 0},       {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Where char is signed, the byte 0xE2 is a negative number and would fall below every bound; the
// cast restores 226.
bool IsWithin(char c, unsigned char low, unsigned char high) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= low && byte <= high;
}

// The length of the well-formed sequence at the start of Text; 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
    // Text must not be empty, which the loop in Utf8CharacterCount ensures. The rows do not
    // overlap, so the one that holds the first byte decides. The euro sign, E2 82 AC, falls in the
    // row E1 to EC: length 3, 82 lies within 80 to BF, AC passes the loop below, and the result is
    // 3.
    for (const TUtf8Lead& lead : kUtf8Leads) {
        if (!IsWithin(text[0], lead.First, lead.Last)) {
            continue;
        }
        // The size comes first, so a sequence cut short by the end of the text yields 0 before its
        // second byte is read.
        if (text.size() < lead.Length ||
            (lead.Length > 1 && !IsWithin(text[1], lead.SecondLow, lead.SecondHigh))) {
            return 0;
        }
        for (std::size_t i = 2; i < lead.Length; ++i) {
            if (!IsWithin(text[i], 0x80, 0xBF)) {
                return 0;
            }
        }
        return lead.Length;
    }
    // Reached by the first bytes that no row holds: 80 to C1 and F5 to FF.
    return 0;
}

// The number of characters in Text; nothing when it is not well-formed UTF-8.
std::optional<std::size_t> Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            return std::nullopt;
        }
        // Length is at least 1 here, so each pass shortens the text and the loop ends.
        text.remove_prefix(length);
        ++count;
    }
    return count;
}

TCalendarDate DateOption(const std::string& option, const std::string& value) {
    const auto date = ParseDate(value);
    if (!date) {
        throw UsageError("option " + option + ": '" + value +
                         "' is not a date (YYYY-MM-DD or YYYYMMDD)");
    }
    return *date;
}

std::string CommentOption(const std::string& typed) {
    const auto length = Utf8CharacterCount(typed);
    if (!length) {
        throw UsageError("the comment is not valid UTF-8");
    }
    // Counted in code points while the text is still UTF-8, before its bytes may change in the
    // log's code page: 40 euro signs pass although they take 120 bytes. The message and the help
    // text spell the limit out, so they change along with the constant.
    if (*length > kLongestComment) {
        throw UsageError("the comment holds more than 40 characters");
    }
    return CommentInLogCodePage(typed);
}

// YYYY-MM-DD, as the help shows dates.
std::string ReadableDate(const TCalendarDate& date) {
    const std::string text = DateText(date);
    return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

// Splits "--name=value" and "-xvalue" into the option and its attached value.
std::pair<std::string, std::optional<std::string>> SplitAttachedValue(const std::string& argument) {
    if (argument.starts_with("--")) {
        // Only the first "=" splits, so a value may hold others. "--output=" attaches an empty
        // value, which still counts as attached.
        const auto equals = argument.find('=');
        if (equals != std::string::npos) {
            return {argument.substr(0, equals), argument.substr(equals + 1)};
        }
        return {argument, std::nullopt};
    }
    // With a single dash the option is the first two characters: "-cTEXT" gives "-c" and "TEXT",
    // while "-c=TEXT" gives the value "=TEXT".
    if (argument.size() > 2) {
        return {argument.substr(0, 2), argument.substr(2)};
    }
    return {argument, std::nullopt};
}

void ApplyOption(TCommandLine& commandLine, const std::string& argument, ArgumentCursor& cursor) {
    const auto split = SplitAttachedValue(argument);
    const std::string& option = split.first;
    const std::optional<std::string>& attached = split.second;
    // Called only in the branches of options that take a value, so the cursor moves on just when
    // such an option has none attached.
    const auto value = [&] { return attached ? *attached : cursor.TakeValueOf(option); };
    // Short options cannot be bundled: "-qh" splits into "-q" with the value "h" and is refused
    // here.
    const auto noValue = [&] {
        if (attached) {
            throw UsageError("option " + option + " takes no value");
        }
    };
    if (option == "-c" || option == "--comment") {
        commandLine.Comment = CommentOption(value());
    } else if (option == "--from") {
        commandLine.From = DateOption(option, value());
    } else if (option == "--to") {
        commandLine.To = DateOption(option, value());
    } else if (option == "-o" || option == "--output") {
        commandLine.OutputPath = value();
        // An empty OutputPath means that no -o was given, so an empty name must not pass for a
        // choice.
        if (commandLine.OutputPath.empty()) {
            throw UsageError("option " + option + " needs a file name");
        }
    } else if (option == "-q" || option == "--quiet") {
        noValue();
        commandLine.Quiet = true;
    } else if (option == "-h" || option == "--help") {
        noValue();
        commandLine.Help = true;
    } else if (option == "--version") {
        noValue();
        commandLine.Version = true;
    } else {
        throw UsageError("unknown option " + option);
    }
}

void CheckCombination(const TCommandLine& commandLine) {
    // Neither needs a source, and a plain --help would otherwise fail the next check.
    if (commandLine.Help || commandLine.Version) {
        return;
    }
    if (commandLine.Sources.empty()) {
        throw UsageError("no source file given");
    }
    // DateText gives the year first and the day last, as ReadableDate slices it, so comparing
    // texts compares dates. The same day at both ends is allowed.
    if (commandLine.From && commandLine.To &&
        DateText(*commandLine.From) > DateText(*commandLine.To)) {
        throw UsageError("--from " + ReadableDate(*commandLine.From) + " is later than --to " +
                         ReadableDate(*commandLine.To));
    }
    if (!commandLine.OutputPath.empty() && commandLine.Sources.size() > 1) {
        throw UsageError("option --output goes with one source file only");
    }
    const auto readsStandardInput =
        std::find(commandLine.Sources.begin(), commandLine.Sources.end(), kStandardStream);
    if (readsStandardInput != commandLine.Sources.end() && commandLine.OutputPath.empty()) {
        throw UsageError("the source - (standard input) needs --output");
    }
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    TCommandLine commandLine;
    ArgumentCursor cursor(arguments);
    bool optionsEnded = false;
    while (!cursor.AtEnd()) {
        const std::string& argument = cursor.Take();
        // Only the first "--" is dropped; after it even "-q" is a source. A lone "-" is one too,
        // being just one character long, and options may also follow sources.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
            ApplyOption(commandLine, argument, cursor);
        } else {
            commandLine.Sources.push_back(argument);
        }
    }
    // Must come before the check: a pattern that expands to two files counts as two sources there,
    // which --output does not allow.
    commandLine.Sources = ExpandSourcePatterns(commandLine.Sources);
    CheckCombination(commandLine);
    return commandLine;
}

std::optional<TCalendarDate> ParseDate(const std::string& text) {
    std::string digits = text;
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        digits = text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    }
    // Text in any other shape keeps its length and fails here: "2024-1-05" has 9 characters. Past
    // this point std::stoi sees nothing but digits.
    if (digits.size() != 8 || !IsDigits(digits)) {
        return std::nullopt;
    }
    const TCalendarDate date{std::stoi(digits.substr(0, 4)), std::stoi(digits.substr(4, 2)),
                             std::stoi(digits.substr(6, 2))};
    // The order matters: the month is known to be in range before DaysInMonth uses it. 20240230 is
    // refused because that February has 29 days.
    if (date.Year < 1 || date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Year, date.Month)) {
        return std::nullopt;
    }
    return date;
}

TConversionSettings SettingsFor(const TCommandLine& commandLine, const std::string& source) {
    TConversionSettings settings;
    settings.SourcePath = source;
    settings.CommentForAll = commandLine.Comment;
    // One bound is enough to turn the filter on; the missing one is filled with its open date
    // below.
    settings.UseDateFilter = commandLine.From.has_value() || commandLine.To.has_value();
    settings.StartDate = commandLine.From.value_or(kOpenStartDate);
    settings.EndDate = commandLine.To.value_or(kOpenEndDate);
    settings.OutputPath = commandLine.OutputPath;
    return settings;
}

}  // namespace corvane::cli
