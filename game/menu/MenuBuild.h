#pragma once
// Pieces of the main menu's scene, built by MainMenuScene.cpp: shared button helpers, the 3D stage the car
// stands on, the garage's screen and the level grids.

#include "engine/core/World.h"
#include "game/core/UiKit.h"

#include <filesystem>
#include <functional>
#include <string>

namespace game {

class MainMenuManager;
class OrbitCamera;
class UIManager;

namespace menu {

// A button that plays the click sound and then does its job; `bound` names the job for dumps and the overlay.
ht::Button& Action(ht::World& w, MainMenuManager& m, const std::string& name, ht::GameObject& parent,
                   ui::Anchor a, ht::Vec2 pos, ht::Vec2 size, const std::string& caption, ht::Color color,
                   std::function<void()> fn, std::string bound, int fontSize = 26);
// A popup (hidden) with the open/close animation; its box is the child "Box".
ht::GameObject& Popup(ht::World& w, const std::string& name, ht::GameObject& parent, ht::Vec2 size,
                      const std::string& title);
ht::GameObject& Box(ht::GameObject& popup);

// Level files of a mode's folder (level_01.json and up; level_00 is the scenes' unused record 0).
int CountLevelFiles(const std::filesystem::path& folder);

// The camera, the light, the turntable and the floor; returns the camera's orbit.
OrbitCamera& BuildStage(ht::World& w, MainMenuManager& m);
// The garage screen (MainMenuCar) and the car templates of the stand.
void BuildGarage(ht::World& w, ht::GameObject& canvas, MainMenuManager& m);
// The three level grids.
void BuildLevelGrids(ht::World& w, ht::GameObject& canvas, MainMenuManager& m);
// The hub's buttons, coins and popups (daily missions, skies, login calendar, ratings, privacy, more games).
void BuildHub(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub);
void BuildHubPopups(ht::World& w, ht::GameObject& canvas, MainMenuManager& m, UIManager& hub);

}  // namespace menu
}  // namespace game
