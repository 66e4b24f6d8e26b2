/*
 * Checks ParseWaitFactor directly on literal strings, so neither the environment nor the factor
 * kept for the process affects the results.
 */
#include "WaitFactor.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvane::test {
namespace {

TEST(WaitFactorTest, ReadsWholeNumbersFromOneTo1000) {
    const struct {
        const char* text;
        int factor;
    } cases[] = {{"1", 1}, {"8", 8}, {"1000", 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseWaitFactor(c.text), c.factor) << c.text;
    }
}

TEST(WaitFactorTest, RefusesWhatIsNoFactor) {
    // 0 and 1001 lie just outside the range, and " 8" fails because from_chars skips no spaces.
    for (const char* text : {"", "0", "-3", "1001", "2.5", "8x", " 8", "x"}) {
        EXPECT_THROW(ParseWaitFactor(text), std::invalid_argument) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace corvane::test
