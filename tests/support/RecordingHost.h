// A conversion host that records what a run shows, in order.
#pragma once

#include <string>
#include <vector>

#include "run/ConversionHost.h"

namespace corvane::test {

// Stands in for the user interface: calls from a run become entries that a test can compare
// afterwards. What is shown and hidden shares Events, which keeps its order, while progress
// positions and mends have lists of their own.
class RecordingHost : public ConversionHost {
  public:
    TProgressUnit ProgressUnit() const override { return Unit; }
    void MakeProgressBar(std::int64_t total) override {
        Events.push_back("bar 0.." + std::to_string(total));
    }
    void SetProgressPosition(std::int64_t done) override { Positions.push_back(done); }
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
    // What ProgressUnit() answers; a test can set another unit before it starts a run.
    TProgressUnit Unit = TProgressUnit::Lines;
};

}  // namespace corvane::test
