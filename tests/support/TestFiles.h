// Temporary folders and whole-file reads and writes for the tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::test {

// A fresh folder that is removed with everything in it when the object goes.
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return path_; }
    // The path of Name inside the folder, as the core takes paths (UTF-8).
    std::string File(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

// Makes Folder the current folder while it lives, so relative paths are tried as typed.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder);
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    ~CurrentFolder();

  private:
    std::filesystem::path saved_;
};

// Text with every "%" replaced by Folder's path and a separator ("%a.adi": a.adi in Folder).
std::string InFolder(const std::string& text, const TempFolder& folder);

void WriteBytes(const std::string& path, const std::string& bytes);
// The names of what Folder holds, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
std::string ReadBytes(const std::string& path);

}  // namespace corvane::test
