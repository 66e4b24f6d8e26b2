// What the window (or the command line) hands to a conversion run.
#pragma once

#include <string>

namespace corvane {

struct TCalendarDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// Ends of a date range left open: their date texts sort before and after every real date.
inline constexpr TCalendarDate kOpenStartDate{0, 0, 0};
inline constexpr TCalendarDate kOpenEndDate{9999, 99, 99};

struct TConversionSettings {
    std::string SourcePath;     // full path (UTF-8 on Windows); empty when none was chosen
    std::string CommentForAll;  // 0 to 40 bytes as typed, in the log's code page
    bool UseDateFilter = false;
    TCalendarDate StartDate;
    TCalendarDate EndDate;
    std::string OutputPath;  // empty: derived from SourcePath
};

// YYYYMMDD: the year with four digits, month and day with two.
std::string DateText(const TCalendarDate& date);

}  // namespace corvane
