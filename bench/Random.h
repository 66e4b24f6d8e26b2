// A small deterministic generator for the benchmarks' logs: the same seed gives the same
// bytes on every machine, so every run measures, and every corpus holds, the same input.
#pragma once

#include <cstdint>
#include <iterator>

namespace corvane::bench {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint32_t Next(std::uint32_t bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33) % bound;
    }
    bool OneIn(std::uint32_t n) { return Next(n) == 0; }
    template <typename Items>
    const auto& Pick(const Items& items) {
        return items[Next(static_cast<std::uint32_t>(std::size(items)))];
    }

  private:
    std::uint64_t state_;
};

}  // namespace corvane::bench
