// The whole of the Start command: path checks, header copy, records, summary.
#pragma once

#include <cstddef>

#include "run/ConversionHost.h"
#include "run/ConversionSettings.h"

namespace corvane {

// How a run reads its source. Every run reads the same way; tests and fuzz targets change it
// to show that the result does not depend on it.
struct TReading {
    // Bytes read at a time. A record that runs on past the bytes at hand is scanned again once
    // it is held whole: at most a block of it is scanned in vain.
    std::size_t BlockSize = std::size_t{1} << 16;
    // A record is held whole for the fast scan up to this size. A longer one is no QSO that a
    // logger wrote: it goes to assembly, which holds it once, and the bytes held for it are let go.
    std::size_t LongestScannedRecord = std::size_t{1} << 26;
    bool FastScan = true;  // false: every record by assembly and the step-by-step rule
};

// Converts the source that Settings names. The path checks and the summary are shown through
// Host; every other failure leaves as a ConversionError carrying the text to show.
void RunConversion(const TConversionSettings& settings, ConversionHost& host,
                   const TReading& reading = {});

}  // namespace corvane
