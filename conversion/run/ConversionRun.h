// The whole of the Start command: path checks, header copy, records, summary.
#pragma once

#include "reading/RecordPass.h"
#include "run/ConversionHost.h"
#include "run/ConversionSettings.h"

namespace corvane {

// Converts the source that Settings names. The path checks and the summary are shown through
// Host; every other failure leaves as a ConversionError carrying the text to show.
void RunConversion(const TConversionSettings& settings, ConversionHost& host,
                   const TReadSettings& reading = {});

}  // namespace corvane
