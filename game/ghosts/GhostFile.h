#pragma once
// A ghost: the player's best finished run of one level, as the car's pose and wheels at every physics step
// from the start, with the car, its paint, the level, the mode, the finish time and the times it reached
// each split (a coin, a quarter of the route). Stored as a small binary file: a header, the frames
// quantised and delta coded, and a checksum over everything, so a damaged or cut file is always refused.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GhostWheel {
    float suspension = 0;  // metres from the mount down to the wheel centre
    float steer = 0;       // degrees
    float spinSpeed = 0;   // rad/s about the axle
};

struct GhostFrame {
    ht::Vec3 position{0.f};
    ht::Quat rotation{1, 0, 0, 0};
    std::array<GhostWheel, 4> wheels{};  // FL, FR, RL, RR
};

struct GhostSplit {
    int mark = 0;  // the coin's number, or the quarter (1..3)
    int step = 0;  // physics steps from the start
};

struct GhostRecord {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr float kStepSeconds = 0.02f;
    // Longer runs are not kept: an hour of frames is far beyond any level's clock.
    static constexpr int kMaxFrames = 50 * 60 * 60;

    int mode = 0;   // the game's Mode of the run
    int level = 0;  // the level number
    int car = 0;    // garage index
    bool painted = false;
    ht::Color paint{1, 1, 1, 1};  // the chosen paint when `painted`
    int finishStep = 0;           // physics steps from the start to the finish
    std::vector<GhostSplit> splits;
    // frames[i] is the car after i steps; the last one is the car at the finish.
    std::vector<GhostFrame> frames;

    double finishSeconds() const { return finishStep * static_cast<double>(kStepSeconds); }
    // The step of a split, if the run has it.
    std::optional<int> SplitStep(int mark) const;
};

// The bytes of a file holding `record`.
std::vector<std::uint8_t> EncodeGhost(const GhostRecord& record);

// Reads a file's bytes. A file of another version, cut short, damaged or holding impossible values gives
// nullopt and the reason in `why`.
std::optional<GhostRecord> DecodeGhost(const std::vector<std::uint8_t>& bytes, std::string& why);
// The same checks, but the frames are left out of the record: enough to compare a run with a kept one.
std::optional<GhostRecord> DecodeGhostHeader(const std::vector<std::uint8_t>& bytes, std::string& why);

// The car `steps` physics steps (fractional) after the start: blended between the two frames around it,
// held at the first before the start and at the last after the finish.
GhostFrame GhostPoseAt(const GhostRecord& record, double steps);

}  // namespace game
