// What a conversion run needs of whoever shows it: the window, the console or a test.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    // Whether the host shows a run's progress at all: when not, the run makes no progress bar
    // and spares itself the pass that counts the source's lines for it.
    virtual bool ShowsProgress() const = 0;
    virtual void MakeProgressBar(std::int64_t lineCount) = 0;
    virtual void SetProgressPosition(std::int64_t linesRead) = 0;
    // Called on every way out of a run once the bar is made, failures included.
    virtual void HideProgressBar() noexcept = 0;
    // Modal boxes: caption "Error" or "Information"; they return when the user closed them.
    virtual void ShowErrorMessage(const std::string& text) = 0;
    virtual void ShowInformationMessage(const std::string& text) = 0;
    virtual void ProcessPendingMessages() = 0;
    // A broken record that the run mended as it read it: Line is the source's line where the
    // record starts, Mend says in words what was done. The output is as the run writes it anyway.
    virtual void ReportMend(std::int64_t line, const std::string& mend) = 0;
};

}  // namespace corvane
