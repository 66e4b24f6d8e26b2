// The whole of the Start command: path checks, header copy, records, summary.
#pragma once

#include <cstddef>

#include "run/ConversionHost.h"
#include "run/ConversionSettings.h"

namespace corvane {

// How a run reads its source. Every run reads the same way; tests and fuzz targets change it
// to show that the result does not depend on it.
struct TReading {
    std::size_t BlockSize = std::size_t{1} << 20;  // bytes read at a time
    bool FastScan = true;  // false: every record by assembly and the step-by-step rule
};

// Converts the source that Settings names. The path checks and the summary are shown through
// Host; every other failure leaves as a ConversionError carrying the text to show.
void RunConversion(const TConversionSettings& settings, ConversionHost& host,
                   const TReading& reading = {});

}  // namespace corvane
