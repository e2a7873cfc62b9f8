#pragma once
// A small stand-alone scene for the front end's tests, benchmark and a quick look: a ground, an elevated
// track with barriers, a boxy car that drives with the game's input, spinning coins, a finish arch, a sky,
// a sun, a follow camera and a HUD canvas (a "HELLO" text, a fill bar, a button).

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <string>

namespace ht::frontend {

struct DemoSceneOptions {
    std::string skyShader = "Skybox/Procedural";
    bool hud = true;
    bool drivable = true;  // the car follows InputState (steer, throttle, brake)
};

struct DemoScene {
    GameObject* car = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    Canvas* canvas = nullptr;
    Text* hello = nullptr;
    Image* bar = nullptr;
    Button* button = nullptr;
    int buttonClicks = 0;
};

// Builds into the world's current scene; the returned pointers live as long as the objects.
std::shared_ptr<DemoScene> BuildDemoScene(World& world, const DemoSceneOptions& options = {});

// Meshes for low-poly scenes: flat-shaded, one colour, outward faces front.
std::shared_ptr<Mesh> MakeBox(Vec3 size, Color color);
std::shared_ptr<Mesh> MakeCylinder(float radius, float length, int sides, Color color);  // along x

}  // namespace ht::frontend
