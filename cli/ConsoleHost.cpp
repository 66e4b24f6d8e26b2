// The console's side of a run.
#include "ConsoleHost.h"

#include "RunFailureText.h"

#include <algorithm>
#include <string>

namespace corvane::cli {

namespace {
// Drives the one-line progress bar and the messages of a run, keeping a little state per source.
// MakeProgressBar starts a bar, SetProgressPosition redraws it at most once per interval, and
// HideProgressBar wipes it. BeginSource sets the name and the zero count that ReportMend and
// EndSource work with, so it has to come before them. The error flag is not reset between sources.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kWidestBar = 40;
constexpr int kNarrowestBar = 10;
// "[", "] ", "100%" and the last column, which is left empty: a character there makes some
// terminals wrap the line, and every redraw would leave one behind.
constexpr int kColumnsBesideBar = 8;
constexpr std::string_view kProgramName = "corvane-convert";
// Mends shown per source: a badly damaged log would otherwise bury everything else.
constexpr std::int64_t kMostMendsShown = 20;

// 80 columns give the full 40, 30 give 22, and 18 give the narrowest bar of 10. From 17 down, and
// for the 0 that means no bar, the result is 0.
int BarWidthFor(int columns) {
    const int width = std::min(kWidestBar, columns - kColumnsBesideBar);
    return width >= kNarrowestBar ? width : 0;
}

}  // namespace

ConsoleHost::ConsoleHost(std::ostream& output, std::ostream& errors, int progressColumns)
    : output_(output), errors_(errors), barWidth_(BarWidthFor(progressColumns)) {}

void ConsoleHost::MakeProgressBar(std::int64_t total) {
    total_ = total;
    barShown_ = barWidth_ > 0;
    // Forgets the last redraw of an earlier source, so that it does not hold back the first
    // position of this one.
    lastDrawn_ = {};
    if (barShown_) {
        DrawBar(0);
    }
}

void ConsoleHost::SetProgressPosition(std::int64_t done) {
    if (!barShown_) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn_ >= kRedrawInterval) {
        lastDrawn_ = now;
        DrawBar(done);
    }
}

void ConsoleHost::DrawBar(std::int64_t done) {
    // A total of 0, as for an empty file, counts as done. With a width of 40, 50 of 200 bytes make
    // 25 percent: 10 "#" and 30 dots.
    const std::int64_t percent =
        total_ > 0 ? std::clamp<std::int64_t>(done * 100 / total_, 0, 100) : 100;
    const auto width = static_cast<std::size_t>(barWidth_);
    const auto filled = static_cast<std::size_t>(percent) * width / 100;
    errors_ << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] "
            << percent << "%" << std::flush;
}

void ConsoleHost::HideProgressBar() noexcept {
    if (!barShown_) {
        return;
    }
    barShown_ = false;
    // A full line takes the bar's width plus 7 columns, 47 for a bar of 40, so this many spaces
    // cover it even at 100%.
    errors_ << "\r" << std::string(static_cast<std::size_t>(barWidth_ + kColumnsBesideBar - 1), ' ')
            << "\r" << std::flush;
}

void ConsoleHost::ShowErrorMessage(const std::string& text) {
    ReportError(text);
}

void ConsoleHost::ShowInformationMessage(const std::string& text) {
    output_ << text << '\n' << std::flush;
}

void ConsoleHost::ReportError(const std::string& text) {
    // Stays set for the life of the host; ConvertAll derives the exit status from it.
    reportedAnError_ = true;
    errors_ << kProgramName << ": " << OneLine(text) << '\n' << std::flush;
}

}  // namespace corvane::cli

namespace corvane::cli {

void ConsoleHost::BeginSource(const std::string& source) {
    source_ = source;
    mends_ = 0;
}

void ConsoleHost::ReportMend(std::int64_t line, const std::string& mend) {
    // Counting goes on past the limit for EndSource: after 25 mends, 20 are listed and 5 are
    // reported as not listed. Mends leave the error flag alone.
    if (++mends_ <= kMostMendsShown) {
        errors_ << kProgramName << ": \"" << OneLine(source_) << "\" line " << line << ": "
                << OneLine(mend) << '\n'
                << std::flush;
    }
}

void ConsoleHost::EndSource() {
    if (mends_ > kMostMendsShown) {
        errors_ << kProgramName << ": \"" << OneLine(source_) << "\": " << mends_ - kMostMendsShown
                << " more mends not listed\n"
                << std::flush;
    }
}

}  // namespace corvane::cli
