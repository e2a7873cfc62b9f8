#pragma once
// The addresses the game sends the player to (its store page, the privacy page, the promoted games), and the
// one way to open them: through the device, with a short message on the menu when this computer cannot.

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace game {

namespace links {
inline constexpr const char* kStorePrefix = "market://details?id=";
inline constexpr const char* kPrivacyPage = "https://hightrack.example.org/privacy";
// Store identifiers of the promoted games: the first for the first panel, the second for the other three
// panels, the third for the stand-alone more-games button.
inline constexpr const char* kPromoted1 = "games.hightrack.offroad";
inline constexpr const char* kPromoted2 = "games.hightrack.parking";
inline constexpr const char* kPromoted3 = "games.hightrack.drift";
}  // namespace links

// "market://details?id=" + id.
std::string StorePage(const std::string& id);
// Every address the game holds; the device opens no other.
std::vector<std::string> HeldAddresses(const std::string& packageName);
// Opens the address; when it cannot be opened here, says so on the menu. Returns whether it opened.
bool OpenAddress(ht::World& w, const std::string& url);

}  // namespace game
