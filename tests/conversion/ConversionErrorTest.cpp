// The words a failure shows in the application's error box.
#include "text/ConversionError.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace corvane {
namespace {

std::string BoxTextOf(const std::exception& failure) {
    return ErrorBoxText(FailureMessage(failure));
}

TEST(FailureMessage, GivesWhatTheUserIsShownForEachKindOfFailure) {
    using namespace std::string_literals;
    // A length text may hold a NUL byte, where what() would stop.
    const std::string withNul = "'4\0x' is not a valid integer value"s;
    EXPECT_EQ(BoxTextOf(ConversionError(withNul)), withNul + ".");
    EXPECT_EQ(BoxTextOf(std::bad_alloc()), "Out of memory.");
    EXPECT_EQ(BoxTextOf(std::bad_array_new_length()), "Out of memory.");
    EXPECT_EQ(BoxTextOf(std::runtime_error("The window cannot be made")),
              "The window cannot be made.");
}

TEST(NotAValidInteger, QuotesAnOverlongTextByItsFirst32Characters) {
    EXPECT_EQ(NotAValidInteger("4x").Text(), "'4x' is not a valid integer value");
    EXPECT_EQ(NotAValidInteger(std::string(1'000'000, '9')).Text(),
              "'" + std::string(32, '9') + "...' is not a valid integer value");
}

}  // namespace
}  // namespace corvane
