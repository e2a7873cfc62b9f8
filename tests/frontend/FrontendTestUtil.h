#pragma once
// Shared set-up for the front-end tests: a private config folder, the offscreen video driver, pixel helpers.

#include "frontend/Frontend.h"
#include "frontend/Screenshot.h"

#include <SDL.h>
#include <stb_image.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace ht::frontend::test {

inline std::filesystem::path TempDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ht_frontend_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Options that keep the player's own folders untouched and run without a display or sound device.
inline FrontendOptions TestOptions(const std::string& name) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    FrontendOptions o;
    o.width = 1280;
    o.height = 720;
    o.vsync = false;
    o.configDir = TempDir(name) / "config";
    o.picturesDir = TempDir(name + "_pictures");
    o.saveSettings = false;
    o.fixedDeltaTime = 1.f / 60.f;
    return o;
}

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const Pixels& p, int x, int y) {
    const auto* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

// Pixels in the rectangle [x0, x1) x [y0, y1) that satisfy a predicate.
inline int CountPixels(const Pixels& p, int x0, int y0, int x1, int y1,
                       const std::function<bool(Rgb)>& pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pred(PixelAt(p, x, y))) ++n;
    return n;
}

inline void PushMouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
    }
    SDL_PushEvent(&e);
}

// A PNG file as pixels (RGBA), or nothing when it cannot be read.
inline std::optional<Pixels> LoadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return p;
}

// A key pressed and released, queued as SDL events for the next frame.
inline void PushKey(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

}  // namespace ht::frontend::test
