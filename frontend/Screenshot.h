#pragma once
// Reading the drawn frame back and saving it as PNG.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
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

// The player's screenshots, saved without holding the frame up: the file is made at once (so its name is
// taken before the next one is picked), the picture is encoded and written on a thread of its own. Whatever
// is still being written when it goes is finished first.
class ScreenshotWriter {
  public:
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter() { Finish(); }

    // False with a log line when the file cannot be made; a failed write later is logged alone.
    bool Save(const std::filesystem::path& file, Pixels pixels);
    // Waits for every save in hand.
    void Finish();
    // Saves begun and not yet finished.
    int writing();

  private:
    std::vector<std::future<void>> running_;
};

}  // namespace ht::frontend
