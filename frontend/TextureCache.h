#pragma once
// GPU copies of sprites (UI images, material textures), with every smaller level: uploaded on first use and
// when Sprite::version changes; dropped when the sprite is gone or unused for a while.

#include "engine/platform/Resources.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ht::frontend {

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};
// The next smaller mipmap level of an RGBA picture: half the size each way (not below one), each texel the
// mean of the 2x2 it covers.
MipLevel HalveRgba(const std::uint8_t* rgba, int width, int height);

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture for the sprite; a white pixel for a missing or malformed sprite.
    GLuint Get(const std::shared_ptr<Sprite>& sprite, long long frame);
    GLuint white();
    // The top-left corner of a rounded rectangle of `radius` window pixels (1..kMaxCornerRadius): white,
    // its alpha how much of each pixel the quarter circle covers. Panels are drawn as five rectangles and
    // four of these, flipped, rather than as a fan of thin triangles, which a software rasteriser pays
    // dearly for.
    GLuint corner(int radius);
    static constexpr int kMaxCornerRadius = 96;
    void Collect(long long frame, long long maxIdleFrames = 600);
    size_t size() const { return textures_.size(); }
    // Moves whenever pixels are uploaded.
    long long uploads() const { return uploads_; }
    // Moves whenever a texture name may show other pixels than it did: a picture uploaded again under its
    // name, or a texture deleted (its name may come back for another). A new picture's first upload does
    // not move it: what was drawn before did not use its name.
    long long replacements() const { return replacements_; }

  private:
    struct Entry {
        GLuint id = 0;
        int version = -1;
        std::weak_ptr<Sprite> owner;
        long long lastUsedFrame = 0;
    };
    std::unordered_map<const Sprite*, Entry> textures_;
    GLuint white_ = 0;
    std::unordered_map<int, GLuint> corners_;
    long long uploads_ = 0;
    long long replacements_ = 0;
};

}  // namespace ht::frontend
