#pragma once
// The seedable random source behind every draw the game makes.

#include <cstdint>
#include <random>

namespace ht {

class Random {
  public:
    explicit Random(std::uint32_t seed = 12345) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value() { return Range(0.f, 1.f); }

  private:
    std::mt19937 engine_;
};

}  // namespace ht
