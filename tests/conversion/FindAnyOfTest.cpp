// The search for the first of three bytes, held against the library's find_first_of wherever
// the byte stands, before, in and after the parts searched many at a time.
#include "text/FindAnyOf.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(FindAnyOf, FindsWhatFindFirstOfFinds) {
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t place = 0; place <= size; ++place) {
            for (const char found : {'\r', '\n', '<', 'x'}) {
                // Bytes near the three, and the high half, must not count.
                std::string text(size, '=');
                for (std::size_t i = 0; i < size; i += 3) {
                    text[i] = static_cast<char>(i % 2 == 0 ? '\x0c' : '\x8d');
                }
                if (place < size) {
                    text[place] = found;
                }
                for (const std::size_t from : {std::size_t{0}, place / 2, place, size + 1}) {
                    EXPECT_EQ(FindAnyOf(text, from, '\r', '\n', '<'),
                              std::string_view(text).find_first_of("\r\n<", from))
                        << size << " " << place << " " << from;
                }
            }
        }
    }
}

}  // namespace
}  // namespace corvane
