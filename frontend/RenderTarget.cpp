/*
 * Makes, binds and frees the GL objects behind one place to draw. A create call first releases
 * what the object held, builds a texture and framebuffer, and ends in Finish, which keeps a
 * complete framebuffer or releases everything again. Bind then directs drawing there and sets the
 * viewport, and Resolve refreshes mipmaps once the drawing is done. The object owns its GL names,
 * so these calls and the destructor need the GL context current.
 */
#include "frontend/RenderTarget.h"

#include "engine/platform/Log.h"

#include <utility>

namespace ht::frontend {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::SetScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
}

// Zeroing the names makes a second call harmless. The kind and size stay, so a released texture
// target reads as invalid instead of turning into the window's framebuffer.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = texture_ = depth_ = 0;
}

// Only names and numbers change hands; no GL call is made, and each object afterwards frees what
// it received.
void RenderTarget::Swap(RenderTarget& other) noexcept {
    std::swap(kind_, other.kind_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(mipmaps_, other.mipmaps_);
    std::swap(fbo_, other.fbo_);
    std::swap(texture_, other.texture_);
    std::swap(depth_, other.depth_);
}

bool RenderTarget::CreateTexture2D(int w, int h, bool mipmaps, bool depth) {
    Release();
    kind_ = Kind::Texture2D;
    width_ = w;
    height_ = h;
    mipmaps_ = mipmaps;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // An unsized internal format with data in BGRA order: Mesa then picks B8G8R8A8 (the sized GL_RGBA8 gets
    // R8G8B8A8, whatever the data's order).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates the smaller levels now: with a mipmapped minifying filter the texture is
    // incomplete until they exist. Their contents are refreshed by Resolve.
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    }
    // Attachments go to whichever framebuffer is bound, so it stays bound until Finish has checked
    // it.
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (depth)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return Finish();
}

bool RenderTarget::CreateCube(int size) {
    Release();
    kind_ = Kind::Cube;
    width_ = height_ = size;
    mipmaps_ = false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture_);
    // The six face enums are consecutive in GL, so adding f to +X reaches each of them in turn.
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Attaching +X is enough for the completeness check; Bind replaces it with the face asked for.
    // The depth buffer is shared, so it must be cleared before another face is drawn.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return Finish();
}

bool RenderTarget::CreateDepth(int size) {
    Release();
    kind_ = Kind::Depth;
    width_ = height_ = size;
    mipmaps_ = false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Read with texelFetch (the shader compares and filters), so no filtering or comparison state.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off; in desktop GL
    // a draw buffer naming a missing attachment can make the framebuffer incomplete. Both settings
    // belong to this framebuffer, not to the context.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    return Finish();
}

// Expects the new framebuffer still bound and reads its status before unbinding it. Either way
// framebuffer 0 is bound afterwards, so a caller must Bind before drawing.
bool RenderTarget::Finish() {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render target {}x{}: framebuffer incomplete (0x{:x})", width_, height_, status);
        Release();
        return false;
    }
    return true;
}

// The face matters only for a cube map, where it is attached anew on each call. Nothing is cleared
// here.
void RenderTarget::Bind(int face) const {
    glBindFramebuffer(GL_FRAMEBUFFER, kind_ == Kind::Screen ? 0 : fbo_);
    if (kind_ == Kind::Cube)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               texture_, 0);
    glViewport(0, 0, width_, height_);
}

// Leaves the texture bound on the active unit when it has work to do; targets of other kinds or
// without mipmaps return untouched.
void RenderTarget::Resolve() const {
    if (kind_ != Kind::Texture2D || !mipmaps_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace ht::frontend
