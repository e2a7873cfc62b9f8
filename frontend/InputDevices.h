#pragma once
// Keyboard and gamepads into the game's InputState.
//
// Keys follow the Bindings. Gamepads (SDL game controllers, plugged in or out at any time): left stick or
// d-pad steers, right trigger throttle, left trigger brake, A handbrake (and Submit/Skip), Start pause,
// B back, Y camera, X reset. Menu moves ("Up", "Down", "Left", "Right", "Next", "Previous"): the arrows (held
// keys repeat), Tab and Shift+Tab, the d-pad and the left stick. Tilt is the stick's x when a pad is
// connected, else the mouse's horizontal position across the window (-1 at the left edge, 1 at the right).

#include "engine/core/Input.h"
#include "frontend/Bindings.h"

#include <SDL.h>

#include <map>
#include <set>
#include <string>

namespace ht::frontend {

class InputDevices {
  public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    Bindings& bindings() { return bindings_; }
    void SetBindings(const Bindings& b) { bindings_ = b; }

    // Opens controllers that are already connected (hot-plugged ones arrive as events).
    void OpenConnectedControllers();
    // Keys pressed and controller buttons become actions; keyboardFree is false while ImGui has the keyboard.
    void HandleEvent(const SDL_Event& e, bool keyboardFree);
    // Writes the axes, tilt and this frame's actions; the mouse is in window coordinates.
    void Fill(InputState& in, Vec2 mouse, Vec2 windowSize, bool keyboardFree);

    // A click or touch (seen by the front end's pointer handling) makes the pointer the device in use.
    void NoteDevice(InputDevice d) { lastDevice_ = d; }
    InputDevice lastDevice() const { return lastDevice_; }

    int controllerCount() const { return static_cast<int>(controllers_.size()); }
    // A radial dead zone, rescaled so the output starts at 0 just outside it.
    static float DeadZone(float v, float zone);
    // The menu move a key makes ("Up", "Down", "Left", "Right", "Next" for Tab, "Previous" for Shift+Tab).
    static std::string_view MenuMoveOfKey(SDL_Scancode key, Uint16 mod);

  private:
    void Press(std::string_view action) { pending_.insert(std::string(action)); }
    void StickMoves(SDL_JoystickID id, float x, float y);
    std::map<SDL_JoystickID, int> stickHeld_;
    Bindings bindings_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::set<std::string, std::less<>> pending_;
    InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace ht::frontend
