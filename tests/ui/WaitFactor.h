// One factor for every wait of the window tests: an emulated machine runs them many times slower.
#pragma once

#include <chrono>

namespace corvane::test {

// The factor that CORVANE_WAIT_FACTOR holds, or 1 when it is not set; read once.
int WaitFactor();
// A whole number from 1 to 1000; anything else throws std::invalid_argument.
int ParseWaitFactor(const char* text);
// Limit times the factor.
std::chrono::milliseconds Scaled(std::chrono::milliseconds limit);

}  // namespace corvane::test
