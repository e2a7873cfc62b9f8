/*
 * Presses and held controls take two paths that meet in Fill. HandleEvent turns key and button
 * events into named actions that wait in a set, while steering, throttle, brake and handbrake are
 * sampled from the devices' present state when Fill runs. Fill also derives menu moves from the
 * sticks, then hands over the waiting actions and empties the set, so an action named by several
 * events between two Fills arrives once. Controllers are keyed by SDL's instance id, which stays
 * the same while a pad is plugged in, unlike its device index.
 */
#include "frontend/InputDevices.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace ht::frontend {

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;

// SDL's range is -32768 to 32767, so the lowest reading divides to slightly less than -1 and needs
// the clamp.
float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.f, -1.f, 1.f);
}

}  // namespace

InputDevices::InputDevices() = default;

std::string_view InputDevices::MenuMoveOfKey(SDL_Scancode key, Uint16 mod) {
    switch (key) {
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_DOWN:
            return "Down";
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_RIGHT:
            return "Right";
        case SDL_SCANCODE_TAB:
            return (mod & KMOD_SHIFT) ? "Previous" : "Next";
        default:
            return {};
    }
}

void InputDevices::StickMoves(SDL_JoystickID id, float x, float y) {
    // A push past half way is one move; the stick must come back near the centre before the next.
    int& held = stickHeld_[id];
    // 0 is the centre, 1 left, 2 right, 3 up and 4 down (SDL's y grows downwards). Readings of x =
    // 0.6, 0.4, 0.6 press "Right" once, because 0.4 keeps the held direction; 0.6, 0.2, 0.6 press
    // it twice. A swing straight from right to up counts as a new move.
    int dir = 0;
    if (std::abs(x) > 0.5f || std::abs(y) > 0.5f)
        dir = std::abs(x) > std::abs(y) ? (x < 0 ? 1 : 2) : (y < 0 ? 3 : 4);
    else if (std::abs(x) > 0.3f || std::abs(y) > 0.3f)
        dir = held;
    if (dir != held && dir != 0) Press(dir == 1 ? "Left" : dir == 2 ? "Right" : dir == 3 ? "Up" : "Down");
    held = dir;
}

InputDevices::~InputDevices() {
    for (auto& [id, c] : controllers_)
        SDL_GameControllerClose(c);
}

// With a zone of 0.15, an input of 0.15 gives 0, 0.575 gives 0.425 / 0.85 = 0.5 and 1 gives 1; the
// sign is put back last. The zone must be below 1, as 1 - zone is the divisor.
float InputDevices::DeadZone(float v, float zone) {
    float a = std::abs(v);
    if (a <= zone) return 0;
    return std::copysign(std::min(1.f, (a - zone) / (1 - zone)), v);
}

void InputDevices::OpenConnectedControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // This scan runs again for each added device, so pads that are already open are skipped.
        if (controllers_.count(id)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controllers_[id] = c;
            Log::Info("Input: gamepad '{}' connected",
                      SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
        }
    }
}

void InputDevices::HandleEvent(const SDL_Event& e, bool keyboardFree) {
    switch (e.type) {
        case SDL_KEYDOWN: {
            // Keys that go to ImGui neither make an action nor change the device in use.
            if (!keyboardFree) break;
            lastDevice_ = InputDevice::Keyboard;
            // Menu moves repeat while a key is held; the other actions fire once per press.
            if (auto nav = MenuMoveOfKey(e.key.keysym.scancode, e.key.keysym.mod); !nav.empty()) Press(nav);
            if (e.key.repeat) break;
            for (int i = 0; i < kBindActionCount; ++i) {
                auto a = static_cast<BindAction>(i);
                // Held actions make no press here; Fill reads the driving controls from the
                // keyboard state instead.
                if (!IsHeldAction(a) && bindings_.Bound(a, e.key.keysym.scancode)) Press(BindActionName(a));
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenConnectedControllers();
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // On removal SDL's `which` is the instance id, the key of this map. On arrival it is a
            // device index, which is why that case scans the devices instead of using it.
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                Log::Info("Input: gamepad disconnected");
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            lastDevice_ = InputDevice::Gamepad;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_START:
                    Press("Pause");
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    Press("Back");
                    break;
                case SDL_CONTROLLER_BUTTON_Y:
                    Press("Camera");
                    break;
                case SDL_CONTROLLER_BUTTON_X:
                    Press("Reset");
                    break;
                case SDL_CONTROLLER_BUTTON_A:
                    // One button answers menus and skippable scenes alike, so both names are
                    // queued; Fill also reads it as the handbrake while it is down.
                    Press("Submit");
                    Press("Skip");
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    Press("Up");
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    Press("Down");
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    Press("Left");
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    Press("Right");
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void InputDevices::Fill(InputState& in, Vec2 mouse, Vec2 windowSize, bool keyboardFree) {
    float steer = 0, throttle = 0, brake = 0;
    bool handbrake = false;
    // While ImGui has the keyboard the keys count as released, so typing does not drive; the pads
    // still do.
    if (keyboardFree) {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        auto held = [&](BindAction a) {
            // One pressed key of those bound to the action is enough. Codes past the end of SDL's
            // array are skipped.
            for (SDL_Scancode k : bindings_.Keys(a))
                if (k < count && keys[k]) return true;
            return false;
        };
        // Opposite keys held together cancel out to 0.
        if (held(BindAction::SteerLeft)) steer -= 1;
        if (held(BindAction::SteerRight)) steer += 1;
        if (held(BindAction::Throttle)) throttle = 1;
        if (held(BindAction::Brake)) brake = 1;
        handbrake = held(BindAction::Handbrake);
    }
    // At x = 960 in a window 1280 wide this gives 0.75 * 2 - 1 = 0.5. A width of 1 or less gives 0
    // and avoids a division by zero.
    float tilt = windowSize.x > 1 ? std::clamp(mouse.x / windowSize.x * 2 - 1, -1.f, 1.f) : 0.f;
    bool padTilt = false;
    for (auto& [id, c] : controllers_) {
        float x = DeadZone(Axis(c, SDL_CONTROLLER_AXIS_LEFTX), kStickDeadZone);
        // The d-pad overrides the stick with full lock, and right wins if both sides are down.
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -1;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 1;
        // Steering adds up over the keyboard and the pads and is clamped at the end: the left key
        // with a stick at 0.4 gives -0.6. Throttle and brake take the strongest source instead.
        steer += x;
        throttle = std::max(throttle, DeadZone(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kTriggerDeadZone));
        brake = std::max(brake, DeadZone(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), kTriggerDeadZone));
        handbrake = handbrake || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
        // A stick or trigger pushed past its dead zone is the pad in use (a resting pad is not).
        if (x != 0 || DeadZone(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kTriggerDeadZone) > 0 ||
            DeadZone(Axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT), kTriggerDeadZone) > 0)
            lastDevice_ = InputDevice::Gamepad;
        // The pad with the lowest id sets the tilt, even with 0 at rest; later pads do not change
        // it.
        if (!padTilt) tilt = x;
        padTilt = true;
        // The raw axes go in, since StickMoves has its own thresholds. It must run before the
        // waiting actions are copied below, or the move would arrive one Fill late.
        StickMoves(id, Axis(c, SDL_CONTROLLER_AXIS_LEFTX), Axis(c, SDL_CONTROLLER_AXIS_LEFTY));
    }
    // A rumble the game asked for (a hard hit in the derby), on every pad, once.
    if (in.rumbleSeconds > 0) {
        // 0xFFFF is SDL's full motor strength, so 0.5 becomes 32767; a duration of 0.25 s becomes
        // 250 ms.
        auto strength = static_cast<Uint16>(std::clamp(in.rumbleStrength, 0.f, 1.f) * 0xFFFF);
        auto ms = static_cast<Uint32>(in.rumbleSeconds * 1000);
        for (auto& [id, c] : controllers_)
            SDL_GameControllerRumble(c, strength, strength, ms);
        // Cleared even when no pad is connected, so that the next Fill does not start the same
        // rumble again.
        in.rumbleStrength = 0;
        in.rumbleSeconds = 0;
    }
    in.steer = std::clamp(steer, -1.f, 1.f);
    in.throttle = std::clamp(throttle, 0.f, 1.f);
    in.brake = std::clamp(brake, 0.f, 1.f);
    in.handbrake = handbrake;
    in.tilt = tilt;
    in.lastDevice = lastDevice_;
    // Added to whatever in.pressed already holds.
    for (const auto& a : pending_)
        in.pressed.insert(a);
    pending_.clear();
}

}  // namespace ht::frontend
