// Which SOURCE paths name one file, and how Windows wildcards expand.
#include "SourcePaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

#include "TestFiles.h"

namespace corvane::cli {
namespace {

using test::CurrentFolder;
using test::InFolder;
using test::TempFolder;
using test::WriteBytes;

// Checks that two spellings of one file get equal values from FileIdentity and, on Windows, that
// ExpandSourcePatterns turns typed wildcards into file names. The fixture fills a temporary folder
// with a small tree before the test body runs, and the tests add links or folders of their own to
// it. Relative paths in the tables resolve against the current folder, which current_ sets from
// folder_, while InFolder puts the folder's absolute path in place of "%". So folder_ has to stay
// declared before current_: members are initialised in that order.
class SourcePathsTest : public testing::Test {
  protected:
    SourcePathsTest() {
        // The subfolder comes first because the loop also writes sub/d.adi into it.
        std::filesystem::create_directory(folder_.Path() / "sub");
        for (const char* name : {"a.adi", "b.ADI", "c.txt", "\xCE\xA9mega.adi", "sub/d.adi"}) {
            WriteBytes(folder_.File(name), "<EOH>\r\n");
        }
        // Its name fits "*.adi", yet the expansion of that pattern below must list a.adi, b.ADI
        // and the omega file without it.
        std::filesystem::create_directory(folder_.Path() / "folder.adi");
    }
    bool Same(const std::string& left, const std::string& right) const {
        return FileIdentity(InFolder(left, folder_)) == FileIdentity(InFolder(right, folder_));
    }

    TempFolder folder_;
    CurrentFolder current_{folder_.Path()};
};

TEST_F(SourcePathsTest, ComparesFilesNotPaths) {
    // A second directory entry for the same file: no comparison of path text could find "hard.adi"
    // and "a.adi" equal.
    std::filesystem::create_hard_link(folder_.Path() / "a.adi", folder_.Path() / "hard.adi");
#ifndef _WIN32
    // A link's relative target counts from the folder that holds the link, so "linked" leads to
    // sub whatever the current folder is.
    std::filesystem::create_directory_symlink("sub", folder_.Path() / "linked");
#endif
    struct Case {
        std::string left, right;
        bool same;
    };
    const Case cases[] = {
        {"a.adi", "%a.adi", true},
        {"sub/../a.adi", "./a.adi", true},
        {"hard.adi", "a.adi", true},                  // one file under two names
        {"sub/d_new.adi", "%sub/./d_new.adi", true},  // a file that does not exist yet
        {"a.adi", "b.adi", false},
        {"sub/a.adi", "a.adi", false},
        {"sub/a.adi", "sub/b.adi", false},
        {"nodir/x.adi", "%nodir/x.adi", true},  // no folder either: compared as paths
        {"nodir/x.adi", "nodir/y.adi", false},
#ifdef _WIN32
        {"A.ADI", "a.adi", true},
        {"sub\\D.adi", "%SUB/d.adi", true},
        {"\xCE\xA9MEGA.adi", "\xCF\x89mega.ADI", true},  // capital and small omega
        {"x_NEW.adi", "X_new.adi", true},
        {"\\\\?\\%sub\\d_new.adi", "sub/D_NEW.adi", true},
        {"\\\\?\\%a.adi", "hard.adi", true},
        {"\\\\.\\%sub\\d_new.adi", "sub/D_NEW.adi", true},
        {"\\\\.\\%a.adi", "hard.adi", true},
        {"sub\\d_new.adi.", "sub/d_new.adi", true},  // Windows drops a name's trailing dots
#else
        {"A.ADI", "a.adi", false},
        {"sub\\d.adi", "sub/d.adi", false},
        {"sub/x_new.adi", "sub/X_NEW.adi", false},
        {"linked/d.adi", "sub/d.adi", true},  // through a link to the folder
        {"linked/d_new.adi", "%sub/d_new.adi", true},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Same(c.left, c.right), c.same) << c.left << " " << c.right;
    }
}

#ifdef _WIN32
TEST_F(SourcePathsTest, TakesAFoldersShortNameForTheFolder) {
    const std::string longName = "a long folder name";
    std::filesystem::create_directory(folder_.Path() / longName);
    WriteBytes(folder_.File(longName + "/d.adi"), "<EOH>\r\n");
    std::wstring shortPath(MAX_PATH, L'\0');
    // The call returns the length without the terminating NUL, or 0 on failure, so the buffer
    // shrinks to the path or to nothing.
    shortPath.resize(
        GetShortPathNameW((folder_.Path() / longName).c_str(), shortPath.data(), MAX_PATH));
    const std::u8string shortName = std::filesystem::path(shortPath).filename().u8string();
    // With the long name on both sides the comparisons below would pass without any short name
    // being looked up.
    if (shortPath.empty() || shortName == u8"a long folder name") {
        GTEST_SKIP() << "this file system gives the folder no short name";
    }
    const std::string typed(shortName.begin(), shortName.end());
    EXPECT_TRUE(Same(typed + "\\d.adi", longName + "/d.adi"));
    // A file that does not exist yet has no long name to look up: its folder decides.
    EXPECT_TRUE(Same(typed + "\\d_new.adi", longName + "/d_new.adi"));
    EXPECT_FALSE(Same(typed + "\\d_new.adi", longName + "/e_new.adi"));
}

TEST_F(SourcePathsTest, ExpandsWildcardsToTheMatchingFilesSortedByName) {
    using Sources = std::vector<std::string>;
    struct Case {
        Sources typed, expanded;
    };
    // Sorting holds within one pattern, and the patterns keep the order typed: "sub\*.adi" before
    // "*.txt" gives sub\d.adi before c.txt. A pattern without a match stays in the list as it was
    // typed.
    const Case cases[] = {
        {{"*.adi"}, {"a.adi", "b.ADI", "\xCE\xA9mega.adi"}},
        {{"?.adi", "c.txt"}, {"a.adi", "b.ADI", "c.txt"}},
        {{"%*.txt"}, {"%c.txt"}},
        {{"sub/*"}, {"sub/d.adi"}},
        {{"sub\\*.adi", "*.txt"}, {"sub\\d.adi", "c.txt"}},
        {{"\xCE\xA9*"}, {"\xCE\xA9mega.adi"}},
        {{"*.xyz", "missing.adi"}, {"*.xyz", "missing.adi"}},
        {{"folder.*"}, {"folder.*"}},  // folders are no sources
    };
    for (const auto& c : cases) {
        Sources typed, expected;
        for (const auto& source : c.typed) {
            typed.push_back(InFolder(source, folder_));
        }
        for (const auto& source : c.expanded) {
            expected.push_back(InFolder(source, folder_));
        }
        EXPECT_EQ(ExpandSourcePatterns(typed), expected) << c.typed.front();
    }
}
#endif

}  // namespace
}  // namespace corvane::cli
