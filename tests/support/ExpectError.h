// Checks that a statement fails with exactly the user-facing text.
#pragma once

#include <gtest/gtest.h>

#include "text/ConversionError.h"

// Runs the statement once and compares the ConversionError's text; no error at all is a failure,
// and other exception types pass on to the caller. Both checks are non-fatal, so a loop over cases
// goes on.
#define EXPECT_CONVERSION_ERROR(statement, expectedText)            \
    do {                                                            \
        try {                                                       \
            statement;                                              \
            ADD_FAILURE() << "no ConversionError from " #statement; \
        } catch (const ::corvane::ConversionError& error) {         \
            EXPECT_EQ(error.Text(), std::string(expectedText));     \
        }                                                           \
    } while (false)
