// The nearby search must equal a plain find wherever the byte stands, near or far.
#include "text/NearbyByte.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

TEST(FindNearby, EqualsFindAtEveryPlaceAndStart) {
    for (std::size_t place = 0; place <= 40; ++place) {
        std::string text(40, 'x');
        if (place < text.size()) {
            text[place] = '<';
        }
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            EXPECT_EQ(FindNearby(text, from, '<'), text.find('<', from))
                << "'<' at " << place << ", from " << from;
        }
    }
}

}  // namespace
}  // namespace corvane
