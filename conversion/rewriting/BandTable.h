// The band step: the BAND field that a QSO's frequency names.
#pragma once

#include <string_view>

#include "rewriting/FrequencyText.h"

namespace corvane {

// The BAND field, with the blank after it, for the whole megahertz of Frequency:
// 14.08500 gives "<BAND:3>20M ". Empty where the table has no row for them.
std::string_view BandOfFrequency(const TFrequency& frequency);

}  // namespace corvane
