// Date texts in the ADIF form the record filter compares with.
#include "run/ConversionSettings.h"

#include <cstdio>

namespace corvane {

std::string DateText(const TCalendarDate& date) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return text;
}

}  // namespace corvane
