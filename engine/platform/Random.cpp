#include "engine/platform/Random.h"

namespace ht {

// Draws are made from the raw engine output so that a seed gives the same sequence with any standard library.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t r;
    do {
        r = engine_();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    double u = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

}  // namespace ht
