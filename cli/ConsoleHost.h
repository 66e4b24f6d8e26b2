// Shows a conversion run on a terminal: summary on the output, messages and progress on errors.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "run/ConversionHost.h"

namespace corvane::cli {

class ConsoleHost : public ConversionHost {
  public:
    // ProgressColumns: the width of the terminal that Errors is, to draw a one-line bar in;
    // 0 when Errors is no terminal or no bar is wanted.
    ConsoleHost(std::ostream& output, std::ostream& errors, int progressColumns);

    // The bar counts the file's bytes: its size is known at once, so no pass counts lines first.
    TProgressUnit ProgressUnit() const override {
        return barWidth_ > 0 ? TProgressUnit::Bytes : TProgressUnit::None;
    }
    void MakeProgressBar(std::int64_t total) override;
    void SetProgressPosition(std::int64_t done) override;
    void HideProgressBar() noexcept override;
    void ShowErrorMessage(const std::string& text) override;
    void ShowInformationMessage(const std::string& text) override;
    void ProcessPendingMessages() override {}
    // One line each for the first mends of a source, on the error stream.
    void ReportMend(std::int64_t line, const std::string& mend) override;

    // The source whose run follows, which the mend lines name; EndSource counts the mends of
    // that source that were not shown.
    void BeginSource(const std::string& source);
    void EndSource();

    // Writes "corvane-convert: TEXT" on the error stream.
    void ReportError(const std::string& text);
    bool ReportedAnError() const { return reportedAnError_; }

  private:
    void DrawBar(std::int64_t done);

    std::ostream& output_;
    std::ostream& errors_;
    int barWidth_;  // the #s and dots between the brackets; 0: no bar
    bool barShown_ = false;
    bool reportedAnError_ = false;
    std::int64_t total_ = 0;
    std::string source_;
    std::int64_t mends_ = 0;  // of the source
    std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace corvane::cli
