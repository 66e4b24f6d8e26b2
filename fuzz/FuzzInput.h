// Splits a fuzzer's bytes into the options of a run and the text to convert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rewriting/RewriteOptions.h"

namespace corvane::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t TakeByte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    std::string TakeText(std::size_t length) {
        const std::string text(rest_.substr(0, length));
        rest_.remove_prefix(text.size());
        return text;
    }
    std::string_view Rest() const { return rest_; }

    // Filter on or off, one of a few date ranges, a comment of 0 to 40 bytes.
    TRewriteOptions TakeOptions() {
        constexpr std::string_view kDates[] = {"00000000", "20070101", "20070115", "20070131",
                                               "99999999"};
        const std::uint8_t flags = TakeByte();
        TRewriteOptions options;
        options.UseDateFilter = (flags & 1) != 0;
        options.StartDateText = kDates[(flags >> 1) % 5];
        options.EndDateText = kDates[(flags >> 4) % 5];
        options.CommentText = TakeText(TakeByte() % 41) + " ";
        return options;
    }

  private:
    std::string_view rest_;
};

}  // namespace corvane::fuzz
