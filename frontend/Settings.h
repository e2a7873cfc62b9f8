#pragma once
// The front end's own settings (window, sound, pause on focus loss), kept as JSON in the config folder.

#include <filesystem>

namespace ht::frontend {

struct FrontendSettings {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool pauseOnFocusLoss = true;
    bool muted = false;
    bool showFrameTime = false;
    int shadowMapSize = 2048;  // 0 turns shadows off

    // Missing or unreadable file: defaults (one log line when the file exists but is damaged).
    static FrontendSettings Load(const std::filesystem::path& file);
    // Creates the folder; false (and a log line) when the file cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

}  // namespace ht::frontend
