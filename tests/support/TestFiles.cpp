// Test file helpers built on std::filesystem, so they work natively and under Wine.
#include "TestFiles.h"

#include <algorithm>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace corvane::test {

namespace fs = std::filesystem;

namespace {

// Gives tests folders of their own, whole-file reads and writes, and a temporary change of the
// current folder. Paths travel as UTF-8 strings and become fs::path here by way of char8_t, since
// Windows would read plain char in the ANSI code page. The two folder classes act in their
// constructors and undo it in their destructors, which drop errors because a throw there would end
// the program.
fs::path PathFromUtf8(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

}  // namespace

TempFolder::TempFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    // Test programs run side by side: only a folder this call created is ours, since another
    // program removes its own folder, with what we wrote in it, when it ends.
    do {
        const auto name =
            "corvane-test-" + std::to_string(random()) + "-" + std::to_string(counter++);
        path_ = fs::temp_directory_path() / name;
    } while (!fs::create_directory(path_));
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const {
    // An empty name gives the folder with a trailing separator, which InFolder relies on: "%a.adi"
    // becomes the folder, a separator and "a.adi".
    const std::u8string utf8 = (path_ / PathFromUtf8(name)).u8string();
    return std::string(utf8.begin(), utf8.end());
}

CurrentFolder::CurrentFolder(const fs::path& folder) : saved_(fs::current_path()) {
    fs::current_path(folder);
}

CurrentFolder::~CurrentFolder() {
    std::error_code ignored;
    fs::current_path(saved_, ignored);
}

std::string InFolder(const std::string& text, const TempFolder& folder) {
    std::string result;
    for (const char c : text) {
        result += c == '%' ? folder.File("") : std::string(1, c);
    }
    return result;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since writing to such a stream leaves it failed.
    if (!file) {
        throw std::runtime_error("cannot write test file " + path);
    }
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read test file " + path);
    }
    std::ostringstream bytes;
    // An empty file sets only the fail bit of bytes, so the result is still an empty string.
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    // The iterator's order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace corvane::test
