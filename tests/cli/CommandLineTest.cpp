// corvane-convert's command line: options, dates and usage errors.
#include "CommandLine.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvane::cli {
namespace {

using Arguments = std::vector<std::string>;

TEST(ParseCommandLine, ReadsOptionsInTheirShortLongAndAttachedForms) {
    const TCommandLine parsed = ParseCommandLine(
        {"-c", "contest", "--from=2007-01-05", "--to", "20070131", "-q", "-o", "out.adi", "a.adi"});
    EXPECT_EQ(parsed.Comment, "contest");
    ASSERT_TRUE(parsed.From && parsed.To);
    EXPECT_EQ(DateText(*parsed.From), "20070105");
    EXPECT_EQ(DateText(*parsed.To), "20070131");
    EXPECT_TRUE(parsed.Quiet);
    EXPECT_EQ(parsed.OutputPath, "out.adi");
    EXPECT_EQ(parsed.Sources, Arguments{"a.adi"});

    EXPECT_EQ(ParseCommandLine({"-cX Y", "a"}).Comment, "X Y");
    EXPECT_EQ(ParseCommandLine({"--comment=", "a"}).Comment, "");
    EXPECT_EQ(ParseCommandLine({"--output=o", "a"}).OutputPath, "o");
    EXPECT_EQ(ParseCommandLine({"a", "--", "-b"}).Sources, (Arguments{"a", "-b"}));
    // "-" is standard input as SOURCE, and standard output as the output.
    const TCommandLine piped = ParseCommandLine({"-o", "-", "-"});
    EXPECT_EQ(piped.Sources, Arguments{"-"});
    EXPECT_EQ(piped.OutputPath, "-");
    EXPECT_TRUE(ParseCommandLine({"--help"}).Help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).Version);
}

#ifdef _WIN32
// The comment goes into the log in the ANSI code page: a character it cannot write is refused,
// named, rather than written as "?".
TEST(ParseCommandLine, RefusesACommentCharacterThatTheAnsiCodePageCannotWrite) {
    if (GetACP() == CP_UTF8) {
        GTEST_SKIP() << "this Windows writes logs in UTF-8, which holds every character";
    }
    const std::string emoji = "\xF0\x9F\x98\x80";
    try {
        ParseCommandLine({"-c", "CQ " + emoji, "a"});
        ADD_FAILURE() << "no failure";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the comment holds \"" + emoji + "\", which the ANSI code page " +
                      std::to_string(GetACP()) + " of this Windows cannot write");
    }
    EXPECT_EQ(ParseCommandLine({"-c", "Gr\xC3\xBC\xC3\x9F", "a"}).Comment.size(), 4u);
}
#endif

TEST(ParseCommandLine, RejectsWhatCannotRun) {
    const Arguments bad[] = {
        {},
        {"-q"},
        {"--frobnicate", "a"},
        {"-c"},
        {"-c", std::string(41, 'x'), "a"},
        {"--from", "2007-02-30", "a"},
        {"--to", "tomorrow", "a"},
        {"-o", "out", "a", "b"},
        {"--quiet=yes", "a"},
        {"-qq", "a"},
        {"-o", "", "a"},
        {"--output=", "a"},
        {"--from", "2007-02-01", "--to", "2007-01-31", "a"},
        {"--to=20061231", "--from=20070101", "a"},
        // Standard input goes with a chosen output, and is read once.
        {"-"},
        {"a", "-"},
        {"-o", "out", "-", "-"},
    };
    for (const auto& arguments : bad) {
        EXPECT_THROW(ParseCommandLine(arguments), UsageError)
            << (arguments.empty() ? "" : arguments.front());
    }
    EXPECT_NO_THROW(ParseCommandLine({"-c", std::string(40, 'x'), "a"}));
    EXPECT_NO_THROW(ParseCommandLine({"--from", "2007-01-31", "--to", "2007-01-31", "a"}));
}

// Needed for characters of several bytes, as std::string's count constructor repeats a single
// char.
std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

// The usage error that a comment gives, or "" where the command line runs.
std::string CommentError(const std::string& comment) {
    try {
        ParseCommandLine({"-c", comment, "a"});
        return "";
    } catch (const UsageError& error) {
        return error.what();
    }
}

// A comment that passes the rule tested. On Windows it may still hold a character that the
// ANSI code page cannot write, which is refused on its own.
void ExpectPasses(const std::string& comment, const std::string& ruleError) {
    const std::string error = CommentError(comment);
    EXPECT_NE(error, ruleError) << testing::PrintToString(comment);
#ifdef _WIN32
    EXPECT_TRUE(error.empty() || error.find("ANSI code page") != std::string::npos) << error;
#else
    EXPECT_EQ(error, "") << testing::PrintToString(comment);
#endif
}

TEST(ParseCommandLine, CountsTheCommentInCharactersAsTyped) {
    const std::string umlaut = "\xC3\xA4";         // a-umlaut: two bytes of UTF-8
    const std::string smile = "\xF0\x9F\x99\x82";  // outside the BMP: two UTF-16 units
    struct Case {
        std::string comment;
        bool accepted;
    };
    const Case cases[] = {
        {Repeated(umlaut, 40), true},
        {Repeated(umlaut, 41), false},
        {std::string(38, 'x') + umlaut + umlaut, true},
        {std::string(39, 'x') + umlaut + umlaut, false},
        {Repeated(smile, 40), true},
        {Repeated(smile, 41), false},
        {Repeated(smile, 20) + std::string(20, 'x'), true},
    };
    const std::string tooLong = "the comment holds more than 40 characters";
    for (const auto& c : cases) {
        if (c.accepted) {
            ExpectPasses(c.comment, tooLong);
        } else {
            EXPECT_EQ(CommentError(c.comment), tooLong) << c.comment;
        }
    }
}

TEST(ParseCommandLine, RejectsACommentThatIsNotUtf8) {
    const std::string notUtf8[] = {
        std::string(60, '\xB0'),  // Latin-1 degree signs: continuation bytes without a lead
        "\x80",
        "x\xFF",
        "\xC0\xAF",          // "/" in an overlong form
        "\xE0\x80\xAF",      // the same in three bytes
        "\xF0\x80\x80\xAF",  // and in four
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xF5\x80\x80\x80",
        "ab\xE2\x82",     // cut short at the end
        "\xF0\x9F\x99x",  // cut short by an ASCII character
        "\xC3\xC3\xA4",   // a lead without its continuation
    };
    const std::string notValid = "the comment is not valid UTF-8";
    for (const auto& comment : notUtf8) {
        EXPECT_EQ(CommentError(comment), notValid) << testing::PrintToString(comment);
    }
    const std::string edges[] = {"\xC2\x80",     "\xED\x9F\xBF",     "\xEE\x80\x80",
                                 "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"};
    for (const auto& comment : edges) {
        ExpectPasses(comment, notValid);
    }
}

TEST(ParseDate, AcceptsOnlyRealCalendarDates) {
    struct Case {
        std::string text;
        std::optional<std::string> dateText;
    };
    // 2000 is divisible by 400 and has a 29 February; 1900 is divisible by 100 but not by 400 and
    // has none. Both months and days need two digits, and the separator must be a dash or absent.
    const Case cases[] = {
        {"2007-03-05", "20070305"},   {"20070305", "20070305"},     {"2024-02-29", "20240229"},
        {"2000-02-29", "20000229"},   {"1900-02-29", std::nullopt}, {"2023-02-29", std::nullopt},
        {"2007-04-31", std::nullopt}, {"2007-13-01", std::nullopt}, {"2007-00-10", std::nullopt},
        {"0000-01-01", std::nullopt}, {"2007-1-5", std::nullopt},   {"2007/03/05", std::nullopt},
        {"200703051", std::nullopt},  {"", std::nullopt},           {"2007-03-0x", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto date = ParseDate(c.text);
        // Both sides are optionals, so a date wrongly refused, wrongly accepted or misread fails
        // in the same expectation.
        EXPECT_EQ(date ? std::optional(DateText(*date)) : std::nullopt, c.dateText) << c.text;
    }
}

// The open end is filled with the lowest or highest eight digits. These are bounds for comparison,
// not calendar dates: ParseDate would refuse them. One given end is enough to turn the filter on.
TEST(SettingsFor, OpensTheMissingEndOfTheDateRange) {
    const auto from = SettingsFor(ParseCommandLine({"--from", "2007-01-05", "a"}), "a");
    EXPECT_TRUE(from.UseDateFilter);
    EXPECT_EQ(DateText(from.StartDate), "20070105");
    EXPECT_EQ(DateText(from.EndDate), "99999999");
    const auto to = SettingsFor(ParseCommandLine({"--to", "2007-01-05", "a"}), "a");
    EXPECT_EQ(DateText(to.StartDate), "00000000");
    EXPECT_EQ(DateText(to.EndDate), "20070105");
    EXPECT_FALSE(SettingsFor(ParseCommandLine({"a"}), "a").UseDateFilter);
}

}  // namespace
}  // namespace corvane::cli
