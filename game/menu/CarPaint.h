#pragma once
// The garage's data (coin price per car, the paint colours on offer) read from content/garage/cars.json, and
// the paint a player chose for a car: stored in the profile ("CarColor" + car, the colour's number from 1;
// 0 or absent is the car's own colour) and applied wherever that car is built.

#include "engine/core/World.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct GarageData {
    std::vector<int> prices;        // one per car
    std::vector<ht::Color> colors;  // the paints offered
    std::string error;              // empty when the file was read as it should be
};

// Reads the file; a missing or damaged one gives the error and safe values (every car priced out of reach
// rather than free, no paints).
GarageData LoadGarageData(const std::filesystem::path& file, int carCount);
// The garage file of the game's content folder, read once.
const GarageData& Garage();
std::filesystem::path GarageFile();

inline constexpr const char* kCarColorKey = "CarColor";

// The stored paint of a car, if one was chosen and is still on offer.
std::optional<ht::Color> StoredPaint(ht::World& w, int car);
// Repaints a built car's body (the panels of its own colour and their darker trim).
void ApplyPaint(ht::GameObject& car, int index, const ht::Color& paint);
// Applies the stored paint, if any: call where a car is built for a mode or the garage.
void ApplyStoredPaint(ht::World& w, ht::GameObject& car, int index);

}  // namespace game
