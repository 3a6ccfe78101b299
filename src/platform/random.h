// Seedable random source. Our own distribution so that runs replay the same on every
// standard library (libstdc++ and libc++ disagree on std::uniform_int_distribution).
#pragma once

#include <cstdint>

namespace ps {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed) { state_ = seed ? seed : 0x9E3779B97F4A7C15ull; }
  uint64_t Next() {  // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
  }
  // Float in [0, 1).
  float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

 private:
  uint64_t state_;
};

}  // namespace ps
