/*
 * Copies the framebuffer into memory and writes it as PNG, either on the caller's thread through
 * SavePng or on a background one through ScreenshotWriter. Both open the file before encoding, so
 * a bad path is reported at once. ScreenshotWriter holds a future for each save, which writing()
 * prunes and Finish() waits for. ReadFramebuffer needs the GL context current on its thread;
 * encoding uses no GL and can run anywhere.
 */
#include "frontend/Screenshot.h"

#include "engine/platform/Log.h"
#include "frontend/BackgroundWork.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace ht::frontend {

Pixels ReadFramebuffer(int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<std::uint8_t> flipped(p.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Pixel store state belongs to the context and outlasts this call, so GL's default goes back.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const size_t row = static_cast<size_t>(width) * 4;
    // GL hands over the bottom row first: with a height of 3, row 0 of the picture is row 2 of
    // what was read.
    for (int y = 0; y < height; ++y)
        std::copy_n(&flipped[static_cast<size_t>(height - 1 - y) * row], row,
                    &p.rgba[static_cast<size_t>(y) * row]);
    // The window has no use for alpha: store opaque pixels.
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

namespace {

std::ofstream CreatePng(const std::filesystem::path& file) {
    std::error_code ec;
    // An error here is not reported by itself, because opening the file then fails and logs.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) Log::Error("Screenshot: cannot write {}", file.string());
    return out;
}

bool WritePng(std::ofstream& out, const std::filesystem::path& file, const Pixels& pixels) {
    auto write = [](void* ctx, void* data, int size) {
        static_cast<std::ofstream*>(ctx)->write(static_cast<const char*>(data), size);
    };
    int ok = stbi_write_png_to_func(write, &out, pixels.width, pixels.height, 4, pixels.rgba.data(),
                                    pixels.width * 4);
    // Closing flushes the stream's buffer, so a full disk may show only now. The encoder's result
    // says nothing of it, as the callback returns no status.
    out.close();
    if (!ok || !out) {
        Log::Error("Screenshot: writing {} failed", file.string());
        return false;
    }
    return true;
}

}  // namespace

bool SavePng(const std::filesystem::path& file, const Pixels& pixels) {
    std::ofstream out = CreatePng(file);
    return out && WritePng(out, file, pixels);
}

bool ScreenshotWriter::Save(const std::filesystem::path& file, Pixels pixels) {
    std::ofstream out = CreatePng(file);
    if (!out) return false;
    writing();  // forget the saves that are done
    // std::function wants a copyable callable: the stream and the picture travel behind a shared pointer.
    auto job = std::make_shared<std::pair<std::ofstream, Pixels>>(std::move(out), std::move(pixels));
    running_.push_back(StartBackgroundWork([job, file] {
        if (WritePng(job->first, file, job->second)) Log::Info("Screenshot saved to {}", file.string());
    }));
    return true;
}

void ScreenshotWriter::Finish() {
    for (auto& f : running_)
        f.wait();
    running_.clear();
}

int ScreenshotWriter::writing() {
    std::erase_if(running_, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    return static_cast<int>(running_.size());
}

// The name is tested against the disk, so an earlier shot's file must exist before the next name
// is picked. A second shot within the same second gets -2, a third -3. If the test itself fails,
// exists gives false and the loop ends.
std::filesystem::path ScreenshotName(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path p = folder / (std::string("hightrack-") + stamp + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(p, ec); ++n)
        p = folder / (std::string("hightrack-") + stamp + "-" + std::to_string(n) + ".png");
    return p;
}

}  // namespace ht::frontend
