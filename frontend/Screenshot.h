#pragma once
// Reading the drawn frame back and saving it as PNG.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace ht::frontend {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

// The current read framebuffer (call before the swap for the window's back buffer).
Pixels ReadFramebuffer(int width, int height);
// Creates the folder; false with a log line when the file cannot be written.
bool SavePng(const std::filesystem::path& file, const Pixels& pixels);
// A new file name in `folder` for a screenshot taken now: hightrack-YYYYmmdd-HHMMSS[-n].png.
std::filesystem::path ScreenshotName(const std::filesystem::path& folder);

}  // namespace ht::frontend
