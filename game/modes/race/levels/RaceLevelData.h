#pragma once
// A race level as its data file describes it (content/levels/race/level_NN.json, format in README.md next to
// this file): the course in the stunt track format (pieces, coins, look) plus the computer opponents. Loading
// checks every field and throws LevelFileError naming the file and the field.

#include "game/modes/stunt/levels/StuntLevelData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RaceOpponent {
    int car = 0;         // car template 0..17
    float line = 0;      // -1..1: how far to the inside of the corners it drives (negative: the outside)
    float skill = 0.5f;  // 0..1: reaction, line precision and braking margin
};

struct RaceLevelData {
    StuntLevelData track;
    std::vector<RaceOpponent> opponents;
    bool ground = false;  // a course on the ground: a field under the road at its lowest point
};

inline constexpr int kMinOpponents = 2;
inline constexpr int kMaxOpponents = 5;
// Metres between grid rows, and the first straight a race course needs for its grid.
inline constexpr float kGridRowSpacing = 9;
inline constexpr float kRaceFirstStraight = 60;

RaceLevelData ParseRaceLevel(std::string_view json, const std::string& fileName);
RaceLevelData LoadRaceLevel(const std::filesystem::path& file);
std::filesystem::path RaceLevelFolder();

}  // namespace game
