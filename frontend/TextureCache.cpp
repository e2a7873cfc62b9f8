/*
 * Turns sprites, one white pixel and antialiased corners into OpenGL textures and hands out their
 * names. Get finds a sprite's entry by address, uploads it with a mip chain from HalveRgba when
 * the entry is new or out of date, and stamps the frame; Collect deletes entries by that stamp or
 * because their sprite is gone. The white pixel and the corners stay until the destructor, which
 * needs the GL context still current.
 */
#include "frontend/TextureCache.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ht::frontend {

namespace {

// Acts on the texture now bound. `smooth` sets a mipmapped filter, which needs every level down to
// 1x1: with one missing the texture is incomplete.
void SetSampling(bool smooth) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Where a side is one, dx or dy is 0 and the same texel counts twice, so no read leaves the
// picture: a 2x1 picture of 10 and 13 gives (10 + 13 + 10 + 13 + 2) / 4 = 12.
MipLevel HalveRgba(const std::uint8_t* rgba, int width, int height) {
    MipLevel m{std::max(1, width / 2), std::max(1, height / 2), {}};
    m.rgba.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height) * 4);
    // Each texel the mean of the 2x2 below it (an odd last row or column is left out, a side of one is
    // kept), rounded to nearest.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    auto at = [&](int x, int y) {
        return rgba + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    };
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const std::uint8_t *a = at(x * 2, y * 2), *b = at(x * 2 + dx, y * 2), *c = at(x * 2, y * 2 + dy),
                               *d = at(x * 2 + dx, y * 2 + dy);
            std::uint8_t* out = &m.rgba[(static_cast<size_t>(y) * static_cast<size_t>(m.width) + x) * 4];
            for (int k = 0; k < 4; ++k)
                out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    return m;
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : textures_)
        glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
    for (auto& [radius, id] : corners_)
        glDeleteTextures(1, &id);
}

GLuint TextureCache::white() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        SetSampling(false);
    }
    return white_;
}

GLuint TextureCache::corner(int radius) {
    radius = std::clamp(radius, 1, kMaxCornerRadius);
    // A new radius gets a zero entry, and glGenTextures below writes the name into the map through
    // this reference. As the clamp comes first, radii 96 and 200 share one texture.
    GLuint& id = corners_[radius];
    if (id) return id;
    // The circle's centre is the corner square's bottom-right point; each pixel's coverage from a 4x4
    // grid of samples.
    std::vector<unsigned char> px(static_cast<size_t>(radius) * radius * 4, 255);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // For radius 1 the offsets are 0.875, 0.625, 0.375 and 0.125: 13 of the 16
                    // samples fall inside, an alpha of 13 * 255 / 16 = 207.
                    const float dx = r - (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.f);
                    const float dy = r - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.f);
                    inside += dx * dx + dy * dy <= r * r;
                }
            }
            px[(static_cast<size_t>(y) * radius + x) * 4 + 3] = static_cast<unsigned char>(inside * 255 / 16);
        }
    }
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, radius, radius, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 exists here, so the filter must not be a mipmapped one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite, long long frame) {
    if (!sprite) return white();
    const size_t need = static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4;
    // Returning before the map is touched leaves no entry behind for a malformed sprite.
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->rgba.size() < need) {
        return white();
    }
    Entry& e = textures_[sprite.get()];
    // The key is a bare address, which a new sprite can get once an old one is freed. Comparing
    // owners both ways asks whether they share a control block, which works on an expired weak_ptr
    // too, so the newcomer is uploaded even if its version matches.
    bool sameOwner = !e.owner.owner_before(sprite) && !sprite.owner_before(e.owner);
    if (!e.id || e.version != sprite->version || !sameOwner) {
        if (e.id)
            ++replacements_;
        else
            glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprite->rgba.data());
        // The smaller levels are made here rather than by glGenerateMipmap: llvmpipe draws those with a
        // program of its own that it compiles on first use, 100 ms and more, in the middle of a level (a
        // race's start lights).
        MipLevel level{sprite->width, sprite->height, {}};
        std::vector<std::uint8_t> previous;
        const std::uint8_t* from = sprite->rgba.data();
        // 300x100 goes on as 150x50, 75x25, 37x12, 18x6, 9x3, 4x1, 2x1 and 1x1, levels 1 to 8.
        for (int n = 1; level.width > 1 || level.height > 1; ++n) {
            level = HalveRgba(from, level.width, level.height);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.rgba.data());
            previous.swap(level.rgba);
            from = previous.data();
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        SetSampling(true);
        e.version = sprite->version;
        e.owner = sprite;
        ++uploads_;
    }
    e.lastUsedFrame = frame;
    return e.id;
}

void TextureCache::Collect(long long frame, long long maxIdleFrames) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Strictly more: by default a sprite last used in frame 100 is kept through frame 700 and
        // deleted in 701.
        if (it->second.owner.expired() || frame - it->second.lastUsedFrame > maxIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            ++replacements_;
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ht::frontend
