#pragma once
// The physics layers of a derby: the player's car, the computer cars and the pickups (which only the
// player's car touches).

namespace game {

inline constexpr int kPlayerCarLayer = 8;
inline constexpr int kPickupLayer = 9;
inline constexpr int kComputerCarLayer = 10;

}  // namespace game
