/*
 * Turns extensionless resource paths into files under a root folder and loads text, pixels and
 * clip lengths from them. Disk lookups go through Resolve, which tries the caller's extensions in
 * order, so that order decides which of several files with the same stem wins. Sprites and clips
 * are cached by path and shared between callers, while a failed load is not cached and is tried
 * and logged again next time. AddSprite fills the same cache, so a sprite registered there is
 * found before a file.
 */
#include "engine/platform/Resources.h"

#include "engine/platform/Log.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <sstream>

extern "C" {
// From the stb Vorbis decoder compiled into libstb; declared here to avoid its header's macros.
struct stb_vorbis;
stb_vorbis* stb_vorbis_open_filename(const char* filename, int* error, const void* alloc_buffer);
float stb_vorbis_stream_length_in_seconds(stb_vorbis* f);
void stb_vorbis_close(stb_vorbis* f);
}

namespace ht {
namespace {

// Length of a PCM WAV file from its header, or 0 when it is not one.
double WavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return 0;
    std::uint32_t byteRate = 0;
    while (in) {
        char id[4];
        std::uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) break;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmtData[16];
            if (size < 16 || !in.read(fmtData, 16)) return 0;
            // The byte rate sits at offset 8 of the format chunk. At 44100 Hz, stereo, 16-bit it
            // is 176400, so a data chunk of 352800 bytes lasts 2 seconds.
            std::memcpy(&byteRate, fmtData + 8, 4);
            // Chunks are padded to an even length: after the 16 bytes read, a size of 17 skips one
            // byte of data and one of padding.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            // The rate is known only if the format chunk came first; otherwise the length is 0.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Solid(std::string name, int w, int h, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b, std::uint8_t a) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < s->rgba.size(); i += 4) {
        s->rgba[i] = r;
        s->rgba[i + 1] = g;
        s->rgba[i + 2] = b;
        s->rgba[i + 3] = a;
    }
    return s;
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path,
                                                        const std::vector<std::string>& exts) const {
    // Resource paths are relative and never climb out of the content folder.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return std::nullopt;
    for (auto& ext : exts) {
        // An empty extension in the list lets a caller name the file in full.
        auto p = root_ / (path + ext);
        std::error_code ec;
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool Resources::Exists(const std::string& path) const {
    // A registered sprite may have no file, so the cache is asked before the disk.
    if (sprites_.count(path)) return true;
    return Resolve(path, {".png", ".jpg", ".txt", ".json", ".wav", ".ogg", ""}).has_value();
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto file = Resolve(path, {".txt", ".json", ".csv", ""});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty string, which differs from the nullopt of a missing one.
    return ss.str();
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    auto file = Resolve(path, {".png", ".jpg"});
    if (!file) {
        Log::Warn("Sprite '{}' not found under {}", path, root_.string());
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA whatever channel count n reports, and the copy below relies on it: a
    // 2x3 picture is 24 bytes.
    unsigned char* px = stbi_load(file->string().c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::Warn("Sprite '{}' could not be read: {}", path, stbi_failure_reason());
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = path;
    s->width = w;
    s->height = h;
    s->rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    sprites_[path] = s;
    return s;
}

std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    auto file = Resolve(path, {".ogg", ".wav"});
    if (!file) {
        Log::Warn("Sound '{}' not found under {}", path, root_.string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    clip->file = *file;
    if (file->extension() == ".wav") {
        clip->length = WavLength(*file);
    } else {
        int err = 0;
        // If the decoder cannot open the file, the length stays 0 and the clip is still returned
        // and cached.
        if (stb_vorbis* v = stb_vorbis_open_filename(file->string().c_str(), &err, nullptr)) {
            clip->length = stb_vorbis_stream_length_in_seconds(v);
            stb_vorbis_close(v);
        }
    }
    clips_[path] = clip;
    return clip;
}

void Resources::AddSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    sprites_[path] = std::move(sprite);
}

}  // namespace ht
