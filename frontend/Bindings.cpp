/*
 * Keeps a list of keys for each action and turns those lists to and from JSON. The action's enum
 * value is the one index in use: into the names, the defaults set by the constructor and the lists
 * that Add, Remove and Clear edit. Load passes a file's text to FromJson, which starts from the
 * defaults and replaces the lists it finds; Save writes what ToJson makes.
 */
#include "frontend/Bindings.h"

#include "engine/platform/Log.h"

#include <SDL_keyboard.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ht::frontend {

namespace {

// Indexed by BindAction's value, so the order must match the enum's. The names are also the keys
// of the saved JSON: renaming one makes older files lose that action's keys.
constexpr std::string_view kNames[kBindActionCount] = {"SteerLeft", "SteerRight", "Throttle", "Brake",
                                                       "Handbrake", "Pause",      "Back",     "Reset",
                                                       "Camera",    "Skip",       "Submit"};

}  // namespace

std::string_view BindActionName(BindAction a) {
    return kNames[static_cast<size_t>(a)];
}

bool IsHeldAction(BindAction a) {
    return a == BindAction::SteerLeft || a == BindAction::SteerRight || a == BindAction::Throttle ||
           a == BindAction::Brake || a == BindAction::Handbrake;
}

// The unknown scancode counts as reserved, so this one test also turns away names that SDL does
// not recognise.
bool IsReservedKey(SDL_Scancode key) {
    return key == SDL_SCANCODE_F1 || key == SDL_SCANCODE_F2 || key == SDL_SCANCODE_F3 ||
           key == SDL_SCANCODE_F11 || key == SDL_SCANCODE_F12 || key == SDL_SCANCODE_UNKNOWN;
}

// A key may serve several actions: Escape is both Pause and Back, Return both Skip and Submit.
Bindings::Bindings() : keys_(static_cast<size_t>(kBindActionCount)) {
    auto set = [&](BindAction a, std::initializer_list<SDL_Scancode> keys) {
        keys_[static_cast<size_t>(a)] = keys;
    };
    set(BindAction::SteerLeft, {SDL_SCANCODE_LEFT, SDL_SCANCODE_A});
    set(BindAction::SteerRight, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D});
    set(BindAction::Throttle, {SDL_SCANCODE_UP, SDL_SCANCODE_W});
    set(BindAction::Brake, {SDL_SCANCODE_DOWN, SDL_SCANCODE_S});
    set(BindAction::Handbrake, {SDL_SCANCODE_SPACE});
    set(BindAction::Pause, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_P});
    set(BindAction::Back, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE});
    set(BindAction::Reset, {SDL_SCANCODE_R});
    set(BindAction::Camera, {SDL_SCANCODE_C});
    set(BindAction::Skip, {SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB});
    set(BindAction::Submit, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER});
}

// Duplicates are looked for in this action's list alone; a key held by another action is accepted.
bool Bindings::Add(BindAction a, SDL_Scancode key) {
    if (IsReservedKey(key) || Bound(a, key)) return false;
    keys_[static_cast<size_t>(a)].push_back(key);
    return true;
}

void Bindings::Remove(BindAction a, SDL_Scancode key) {
    std::erase(keys_[static_cast<size_t>(a)], key);
}

void Bindings::Clear(BindAction a) {
    keys_[static_cast<size_t>(a)].clear();
}

bool Bindings::Bound(BindAction a, SDL_Scancode key) const {
    const auto& k = keys_[static_cast<size_t>(a)];
    return std::find(k.begin(), k.end(), key) != k.end();
}

std::string Bindings::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < kBindActionCount; ++i) {
        nlohmann::json list = nlohmann::json::array();
        for (SDL_Scancode k : keys_[static_cast<size_t>(i)])
            list.push_back(SDL_GetScancodeName(k));
        j[std::string(kNames[i])] = list;
    }
    return j.dump(2);
}

Bindings Bindings::FromJson(std::string_view text) {
    Bindings b;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warn("Key bindings: not valid JSON, using the default keys");
        return b;
    }
    for (int i = 0; i < kBindActionCount; ++i) {
        auto it = j.find(std::string(kNames[i]));
        if (it == j.end()) continue;
        if (!it->is_array()) {
            Log::Warn("Key bindings: '{}' is not a list of keys, keeping its default", kNames[i]);
            continue;
        }
        // The list read replaces the default whole. An empty list, or one whose entries are all
        // skipped, therefore leaves the action with no key.
        std::vector<SDL_Scancode> keys;
        for (const auto& k : *it) {
            SDL_Scancode sc =
                k.is_string() ? SDL_GetScancodeFromName(k.get<std::string>().c_str()) : SDL_SCANCODE_UNKNOWN;
            if (IsReservedKey(sc)) {
                Log::Warn("Key bindings: '{}' for {} is not a key that can be bound, skipped", k.dump(),
                          kNames[i]);
                continue;
            }
            // A key named twice is kept once, as in Add.
            if (std::find(keys.begin(), keys.end(), sc) == keys.end()) keys.push_back(sc);
        }
        b.keys_[static_cast<size_t>(i)] = std::move(keys);
    }
    return b;
}

Bindings Bindings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened, as on a first run, gives the defaults without a warning.
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJson(ss.str());
}

bool Bindings::Save(const std::filesystem::path& file) const {
    // The error code keeps a failed folder creation from throwing; the trouble then shows when the
    // file is opened.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    if (!out || !(out << ToJson() << '\n')) {
        Log::Warn("Key bindings: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace ht::frontend
