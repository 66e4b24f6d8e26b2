// What a conversion run needs of whoever shows it: the window, the console or a test.
#pragma once

#include <cstdint>
#include <string>

namespace corvane {

// What a host's progress bar counts: nothing (no bar), the source's lines (counted in a pass of
// their own before the run reads the records) or its bytes (the file's size, known at once).
enum class TProgressUnit { None, Lines, Bytes };

class ConversionHost {
  public:
    virtual ~ConversionHost() = default;

    virtual TProgressUnit ProgressUnit() const = 0;
    // The bar runs from 0 to Total, in the host's unit.
    virtual void MakeProgressBar(std::int64_t total) = 0;
    // Done: the lines or bytes read so far, growing; more than Total shows a full bar.
    virtual void SetProgressPosition(std::int64_t done) = 0;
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
