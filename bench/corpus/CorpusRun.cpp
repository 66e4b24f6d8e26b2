// Runs the conversion over every input of a corpus and keeps what each run gave: the output file,
// the summary or the failure, the mends and the progress, so that two builds can be compared
// byte for byte. Each input is a run's options followed by its source, as the fuzz targets take
// them (fuzz/FuzzInput.h).
// Usage: corpus-run INPUT_FOLDER RESULT_FOLDER
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "run/ConversionHost.h"
#include "run/ConversionRun.h"
#include "text/ConversionError.h"

namespace {

namespace fs = std::filesystem;

// Keeps what a run shows, in order, as text.
class RecordingHost : public corvane::ConversionHost {
  public:
    corvane::TProgressUnit ProgressUnit() const override { return corvane::TProgressUnit::Lines; }
    void MakeProgressBar(std::int64_t lineCount) override {
        events_ << "bar 0.." << lineCount << "\n";
    }
    void SetProgressPosition(std::int64_t linesRead) override {
        lastPosition_ = std::max(lastPosition_, linesRead);
    }
    void HideProgressBar() noexcept override { events_ << "hide at " << lastPosition_ << "\n"; }
    void ShowErrorMessage(const std::string& text) override {
        events_ << "Error: " << text << "\n";
    }
    void ShowInformationMessage(const std::string& text) override {
        events_ << "Information: " << text << "\n";
    }
    void ProcessPendingMessages() override {}
    void ReportMend(std::int64_t line, const std::string& mend) override {
        events_ << "mend line " << line << ": " << mend << "\n";
    }
    void Fail(const std::string& text) { events_ << "Failure: " << text << "\n"; }
    std::string Events() const { return events_.str(); }

  private:
    std::ostringstream events_;
    std::int64_t lastPosition_ = 0;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

corvane::TCalendarDate DateOf(const std::string& text) {
    return {std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
            std::stoi(text.substr(6, 2))};
}

// The events of one run over Input; its output, if any, lands at OutputPath.
std::string Convert(const std::string& input, const fs::path& work, const fs::path& outputPath) {
    corvane::fuzz::FuzzInput parts(reinterpret_cast<const std::uint8_t*>(input.data()),
                                   input.size());
    const corvane::TRewriteOptions options = parts.TakeOptions();
    const fs::path source = work / "source.adi";
    WriteAll(source, parts.Rest());
    fs::remove(outputPath);

    corvane::TConversionSettings settings;
    settings.SourcePath = source.string();
    settings.OutputPath = outputPath.string();
    settings.CommentForAll = options.CommentText.substr(0, options.CommentText.size() - 1);
    settings.UseDateFilter = options.UseDateFilter;
    settings.StartDate = DateOf(options.StartDateText);
    settings.EndDate = DateOf(options.EndDateText);
    RecordingHost host;
    try {
        corvane::RunConversion(settings, host);
    } catch (const corvane::ConversionError& error) {
        host.Fail(error.Text());
    }
    return host.Events();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: corpus-run INPUT_FOLDER RESULT_FOLDER\n";
        return 2;
    }
    const fs::path inputs = argv[1];
    const fs::path results = argv[2];
    fs::create_directories(results);
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(inputs)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    std::ofstream events(results / "events.txt", std::ios::binary | std::ios::trunc);
    for (const fs::path& name : names) {
        const fs::path output = results / (name.string() + ".out");
        events << "== " << name.string() << "\n"
               << Convert(ReadAll(inputs / name), results, output);
    }
    fs::remove(results / "source.adi");
    return events ? 0 : 1;
}
