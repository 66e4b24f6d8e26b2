// Temporary folders and whole-file reads and writes for the tests.
#pragma once

#include <filesystem>
#include <string>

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

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace corvane::test
