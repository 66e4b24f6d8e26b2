// Output paths and summary names.
#include "run/OutputNaming.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Checks the output path and summary name derived from a source path, and the summary name of a
// path chosen outright. Two tables hold the derived cases, one compiled for Windows and one for
// other platforms, and the same loop runs over whichever is there.
struct NamingCase {
    std::string_view source, outputPath, summaryFileName;
};

#ifdef _WIN32
// Backslash and slash both end a folder here. Only dots in the file name count, so the one in
// Logs.old cuts nothing.
const NamingCase kDerivedCases[] = {
    {R"(C:\Logs\qso.adi)", R"(C:\Logs\qso_new.adi)", "qso_new.adi"},
    {R"(C:\Logs\qso.ADI)", R"(C:\Logs\qso_new.adi)", "qso_new.adi"},
    {R"(C:\Logs\qso.2007.adi)", R"(C:\Logs\qso_new.adi)", "qso_new.adi"},
    {R"(C:\Logs.old\qso.adi)", R"(C:\Logs.old\qso_new.adi)", "qso_new.adi"},
    {R"(C:\Users\anna.berg\qso.adi)", R"(C:\Users\anna.berg\qso_new.adi)", "qso_new.adi"},
    {R"(C:\Logs\qso)", R"(C:\Logs\qso_new.adi)", "qso_new.adi"},
    {R"(C:/Logs.old/qso.adi)", R"(C:/Logs.old/qso_new.adi)", "qso_new.adi"},
    {R"(C:\Logs\.adi)", R"(C:\Logs\_new.adi)", R"(Logs\_new.adi)"},
    {"qso.adi", "qso_new.adi", "qso_new.adi"},
};
#else
// A backslash is part of the file name here, so the name in the sixth row is cut at the dot after
// Logs.
const NamingCase kDerivedCases[] = {
    {"/home/anna/qso.adi", "/home/anna/qso_new.adi", "qso_new.adi"},
    {"/home/anna/qso.ADI", "/home/anna/qso_new.adi", "qso_new.adi"},
    {"/home/anna/qso.2007.adi", "/home/anna/qso_new.adi", "qso_new.adi"},
    {"/home/anna.berg/qso.adi", "/home/anna.berg/qso_new.adi", "qso_new.adi"},
    {"/logs.old/qso", "/logs.old/qso_new.adi", "qso_new.adi"},
    {R"(/logs/C:\Logs.old\qso.adi)", R"(/logs/C:\Logs_new.adi)", R"(C:\Logs_new.adi)"},
    {"/logs/.adi", "/logs/_new.adi", "logs/_new.adi"},
    {"qso.adi", "qso_new.adi", "qso_new.adi"},
};
#endif

TEST(DerivedOutputNames, CutsTheFileNameBeforeItsFirstDot) {
    for (const auto& c : kDerivedCases) {
        const TOutputNames names = DerivedOutputNames(c.source);
        EXPECT_EQ(names.OutputPath, c.outputPath) << c.source;
        EXPECT_EQ(names.SummaryFileName, c.summaryFileName) << c.source;
    }
}

// A chosen path is kept as given: "out" gains neither _new nor an extension.
TEST(ChosenOutputNames, NamesTheChosenFileWithoutItsFolder) {
    EXPECT_EQ(ChosenOutputNames("/tmp/out.adi").SummaryFileName, "out.adi");
    EXPECT_EQ(ChosenOutputNames("out").SummaryFileName, "out");
    EXPECT_EQ(ChosenOutputNames("/tmp/out.adi").OutputPath, "/tmp/out.adi");
}

}  // namespace
}  // namespace corvane
