// A conversion host that records what a run shows, in order.
#pragma once

#include <string>
#include <vector>

#include "ConversionHost.h"

namespace corvane::test {

class RecordingHost : public ConversionHost {
  public:
    bool ShowsProgress() const override { return ShowsProgressBar; }
    void MakeProgressBar(std::int64_t lineCount) override {
        Events.push_back("bar 0.." + std::to_string(lineCount));
    }
    void SetProgressPosition(std::int64_t linesRead) override { Positions.push_back(linesRead); }
    void HideProgressBar() noexcept override { Events.push_back("hide"); }
    void ShowErrorMessage(const std::string& text) override { Events.push_back("Error: " + text); }
    void ShowInformationMessage(const std::string& text) override {
        Events.push_back("Information: " + text);
    }
    void ProcessPendingMessages() override { Events.push_back("pending"); }
    void ReportMend(std::int64_t line, const std::string& mend) override {
        Mends.push_back("line " + std::to_string(line) + ": " + mend);
    }

    std::vector<std::string> Events;
    std::vector<std::int64_t> Positions;
    std::vector<std::string> Mends;
    bool ShowsProgressBar = true;
};

}  // namespace corvane::test
