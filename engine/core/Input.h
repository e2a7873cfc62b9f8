#pragma once
// The input of one frame, written by the front end (keyboard, mouse, gamepad) or by a script, and read by the
// game. Car controls are not here: a player-control component turns this into each car's own input.

#include "engine/core/Math.h"

#include <set>
#include <string>
#include <string_view>

namespace ht {

// Where the player's input comes from. The on-screen controls are for the pointer devices.
enum class InputDevice { None, Keyboard, Mouse, Touch, Gamepad };

inline bool IsPointerDevice(InputDevice d) {
    return d == InputDevice::Mouse || d == InputDevice::Touch;
}

struct InputState {
    // Driving axes from keys or a gamepad: steer -1 (left) .. 1 (right), throttle and brake 0..1.
    float steer = 0, throttle = 0, brake = 0;
    bool handbrake = false;
    // Tilt of the device (gamepad stick or mouse position on the desktop): -1 .. 1.
    float tilt = 0;

    // The pointer (mouse or touch) in canvas units of the UI's reference resolution; y grows downwards.
    Vec2 pointer{0.f};
    bool pointerDown = false;
    // The size of the canvas the pointer is measured in (wider or taller than the reference resolution in a
    // window of another shape): a canvas point is {pointer.x, pointerCanvas.y - pointer.y}.
    Vec2 pointerCanvas{1280, 720};
    Vec2 PointerOnCanvas() const { return {pointer.x, pointerCanvas.y - pointer.y}; }
    // The size of the picture the cameras draw, in pixels (their aspect follows it). Written by whoever
    // fills this state; headless runs keep the reference size.
    Vec2 screenSize{1280, 720};

    // The device of the player's latest deliberate input (a key, a click or touch, a pad's button or stick),
    // kept from frame to frame; None until the first. Written by whoever fills this state.
    InputDevice lastDevice = InputDevice::None;

    // Named actions pressed this frame: "Pause", "Back", "Reset", "Camera", "Skip", "Submit".
    std::set<std::string, std::less<>> pressed;
    bool WasPressed(std::string_view action) const { return pressed.find(action) != pressed.end(); }

    // A rumble the game asks of the gamepad: strength 0..1 for `rumbleSeconds`. The front end plays it and
    // sets both back to 0 (kept across frames until then).
    float rumbleStrength = 0;
    float rumbleSeconds = 0;

    // Cleared by the world at the end of every frame.
    void EndFrame() { pressed.clear(); }
};

}  // namespace ht
