#pragma once
// What the garage tells a player about each of the 18 cars: the reward videos that unlock it and its three
// bars (0 to 1). The car templates are tuned so that the cars drive as these bars say.

#include <array>

namespace game {

inline constexpr int kGarageCars = 18;

inline constexpr std::array<int, kGarageCars> kAdsToUnlock = {0,  1,  3,  7,  9,  10, 11, 12, 12,
                                                              12, 15, 15, 15, 15, 15, 15, 15, 15};
inline constexpr std::array<float, kGarageCars> kSpeedBar = {0.3f, 0.35f, 0.4f, 0.45f, 0.55f, 0.65f,
                                                             0.8f, 0.8f,  0.7f, 0.7f,  0.6f,  0.6f,
                                                             0.6f, 0.6f,  0.6f, 0.6f,  0.6f,  0.6f};
inline constexpr std::array<float, kGarageCars> kAccelerationBar = {
    0.5f,   0.525f, 0.55f,  0.575f, 0.6f,   0.65f,  0.75f,  0.75f,  0.675f,
    0.675f, 0.625f, 0.625f, 0.625f, 0.625f, 0.625f, 0.625f, 0.625f, 0.625f};
inline constexpr std::array<float, kGarageCars> kControlBar = {0.6f,  0.625f, 0.65f, 0.675f, 0.7f,  0.725f,
                                                               0.75f, 0.75f,  0.75f, 0.75f,  0.85f, 0.85f,
                                                               0.85f, 0.85f,  0.85f, 0.85f,  0.85f, 0.85f};

}  // namespace game
