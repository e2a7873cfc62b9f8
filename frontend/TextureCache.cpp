#include "frontend/TextureCache.h"

#include "engine/platform/Log.h"

namespace ht::frontend {

namespace {

void SetSampling(bool smooth) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, e] : textures_)
        glDeleteTextures(1, &e.id);
    if (white_) glDeleteTextures(1, &white_);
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

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite, long long frame) {
    if (!sprite) return white();
    const size_t need = static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height) * 4;
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->rgba.size() < need) {
        return white();
    }
    Entry& e = textures_[sprite.get()];
    bool sameOwner = !e.owner.owner_before(sprite) && !sprite.owner_before(e.owner);
    if (!e.id || e.version != sprite->version || !sameOwner) {
        if (!e.id) glGenTextures(1, &e.id);
        glBindTexture(GL_TEXTURE_2D, e.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprite->rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glGenerateMipmap(GL_TEXTURE_2D);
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
        if (it->second.owner.expired() || frame - it->second.lastUsedFrame > maxIdleFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ht::frontend
