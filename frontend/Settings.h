#pragma once
// The front end's own settings (window, sound, pause on focus loss, picture quality), kept as JSON in the
// config folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace ht::frontend {

// "auto" picks by the GL renderer: low on a software rasteriser, high on a real GPU.
enum class Quality { Auto, Low, Medium, High };

std::string_view QualityName(Quality q);
// Unknown names read as Auto.
Quality QualityFromName(std::string_view name);

// True for renderers that rasterise on the CPU (Mesa's llvmpipe and softpipe, swrast, SwiftShader...).
bool IsSoftwareRenderer(std::string_view glRenderer);

struct FrontendSettings {
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    bool vsync = true;
    // Frames per second at most where vsync is off or the driver does not honour it: 30, 60, 120, 144 or
    // 0 (unlimited). A cap below the display's refresh also holds with vsync.
    int frameCap = 60;
    bool pauseOnFocusLoss = true;
    bool muted = false;
    bool showFrameTime = false;
    Quality quality = Quality::Auto;
    // Overrides of what the quality gives: -1 follows the quality; shadowMapSize 0 turns shadows off;
    // renderScale is the 3D scene's resolution relative to the window's (0.25..1).
    int shadowMapSize = -1;
    float renderScale = -1;
    // The edge-smoothing pass: -1 follows the quality, 0 off, 1 on.
    int smoothEdges = -1;

    // Missing or unreadable file: defaults (one log line when the file exists but is damaged).
    static FrontendSettings Load(const std::filesystem::path& file);
    // Creates the folder; false (and a log line) when the file cannot be written.
    bool Save(const std::filesystem::path& file) const;
};

// What the renderer does at a quality, the overrides applied.
struct RenderQuality {
    Quality level = Quality::High;  // never Auto
    float renderScale = 1;          // of the 3D scene; the UI is always drawn at the window's resolution
    int shadowMapSize = 2048;       // 0: no shadows
    float shadowDistance = 70;      // metres of the view that receive shadows
    bool softShadows = true;        // 2x2 bilinear-weighted comparisons, else one
    bool vertexLighting = false;    // light per vertex (exact for flat faces) rather than per pixel
    bool vertexSky = false;         // the sky as a vertex-coloured dome (no clouds) rather than per pixel
    bool smoothEdges = false;       // an edge-smoothing pass over the 3D picture (below full resolution)
    bool operator==(const RenderQuality&) const = default;
};

RenderQuality ResolveQuality(const FrontendSettings& settings, bool softwareRenderer);

// The engine's quality level (Device::qualityLevel, 0..5) that the game's costly effects read: the front
// end keeps it at its own quality's, so that the cube-map paint runs at medium and high only.
int DeviceQualityLevel(Quality level);

}  // namespace ht::frontend
