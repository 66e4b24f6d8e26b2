// Which SOURCE paths name one file, and how Windows wildcards expand.
#include "SourcePaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TestFiles.h"

namespace corvane::cli {
namespace {

using test::CurrentFolder;
using test::InFolder;
using test::TempFolder;
using test::WriteBytes;

class SourcePathsTest : public testing::Test {
  protected:
    SourcePathsTest() {
        std::filesystem::create_directory(folder_.Path() / "sub");
        for (const char* name : {"a.adi", "b.ADI", "c.txt", "\xCE\xA9mega.adi", "sub/d.adi"}) {
            WriteBytes(folder_.File(name), "<EOH>\r\n");
        }
        std::filesystem::create_directory(folder_.Path() / "folder.adi");
    }
    TempFolder folder_;
    CurrentFolder current_{folder_.Path()};
};

TEST_F(SourcePathsTest, ComparesPathsAsTheFileSystemDoes) {
    struct Case {
        std::string left, right;
        bool same;
    };
    const Case cases[] = {
        {"a.adi", "%a.adi", true},
        {"sub/../a.adi", "./a.adi", true},
        {"sub/d_new.adi", "%sub/./d_new.adi", true},  // a file that does not exist yet
        {"a.adi", "b.adi", false},
        {"sub/a.adi", "a.adi", false},
#ifdef _WIN32
        {"A.ADI", "a.adi", true},
        {"sub\\D.adi", "%SUB/d.adi", true},
        {"\xCE\xA9MEGA.adi", "\xCF\x89mega.ADI", true},  // capital and small omega
        {"x_NEW.adi", "X_new.adi", true},
#else
        {"A.ADI", "a.adi", false},
        {"sub\\d.adi", "sub/d.adi", false},
#endif
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            ComparablePath(InFolder(c.left, folder_)) == ComparablePath(InFolder(c.right, folder_)),
            c.same)
            << c.left << " " << c.right;
    }
}

#ifdef _WIN32
TEST_F(SourcePathsTest, ExpandsWildcardsToTheMatchingFilesSortedByName) {
    using Sources = std::vector<std::string>;
    struct Case {
        Sources typed, expanded;
    };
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
