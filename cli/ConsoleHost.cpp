// The console's side of a run.
#include "ConsoleHost.h"

#include <algorithm>
#include <string>

namespace corvane::cli {

namespace {
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;
constexpr std::string_view kProgramName = "corvane-convert";
}  // namespace

ConsoleHost::ConsoleHost(std::ostream& output, std::ostream& errors, bool showProgress)
    : output_(output), errors_(errors), showProgress_(showProgress) {}

void ConsoleHost::MakeProgressBar(std::int64_t lineCount) {
    lineCount_ = lineCount;
    barShown_ = showProgress_;
    lastDrawn_ = {};
    if (barShown_) {
        DrawBar(0);
    }
}

void ConsoleHost::SetProgressPosition(std::int64_t linesRead) {
    if (!barShown_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn_ >= kRedrawInterval) {
        lastDrawn_ = now;
        DrawBar(linesRead);
    }
}

void ConsoleHost::DrawBar(std::int64_t linesRead) {
    const std::int64_t percent =
        lineCount_ > 0 ? std::clamp<std::int64_t>(linesRead * 100 / lineCount_, 0, 100) : 100;
    const auto filled = static_cast<std::size_t>(percent * kBarWidth / 100);
    errors_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
            << percent << "%" << std::flush;
}

void ConsoleHost::HideProgressBar() noexcept {
    if (!barShown_) {
        return;
    }
    barShown_ = false;
    errors_ << "\r" << std::string(kBarWidth + 8, ' ') << "\r" << std::flush;
}

void ConsoleHost::ShowErrorMessage(const std::string& text) {
    ReportError(text);
}

void ConsoleHost::ShowInformationMessage(const std::string& text) {
    output_ << text << '\n' << std::flush;
}

void ConsoleHost::ReportError(const std::string& text) {
    reportedAnError_ = true;
    errors_ << kProgramName << ": " << text << '\n' << std::flush;
}

}  // namespace corvane::cli
