#pragma once
// Which keys do what. Driving keys (held) and action keys (pressed once) can each have several keys; the
// bindings are kept as JSON in the config folder, by SDL's key names:
//   {"SteerLeft": ["Left", "A"], "Throttle": ["Up", "W"], "Pause": ["Escape", "P"], ...}
// F1, F2, F3, F11 and F12 belong to the front end itself and cannot be bound.

#include <SDL_scancode.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ht::frontend {

enum class BindAction {
    SteerLeft,
    SteerRight,
    Throttle,
    Brake,
    Handbrake,
    Pause,
    Back,
    Reset,
    Camera,
    Skip,
    Submit,
    Count
};
constexpr int kBindActionCount = static_cast<int>(BindAction::Count);

// The name in the bindings file; for the pressed actions also the name in InputState::pressed.
std::string_view BindActionName(BindAction a);
// Held actions drive the car's axes; the others are pressed once per key press.
bool IsHeldAction(BindAction a);
bool IsReservedKey(SDL_Scancode key);

class Bindings {
  public:
    Bindings();  // the default layout: arrows and WASD, Space, R, C, Esc, Enter, Tab
    static Bindings Defaults() { return {}; }

    const std::vector<SDL_Scancode>& Keys(BindAction a) const { return keys_[static_cast<size_t>(a)]; }
    // False for a reserved key or one already bound to that action.
    bool Add(BindAction a, SDL_Scancode key);
    void Remove(BindAction a, SDL_Scancode key);
    void Clear(BindAction a);
    bool Bound(BindAction a, SDL_Scancode key) const;

    // Actions left out of the file keep their defaults; unknown key names are skipped with a log line.
    static Bindings Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
    std::string ToJson() const;
    static Bindings FromJson(std::string_view json);

    bool operator==(const Bindings& o) const { return keys_ == o.keys_; }

  private:
    std::vector<std::vector<SDL_Scancode>> keys_;
};

}  // namespace ht::frontend
