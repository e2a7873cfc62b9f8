#pragma once
// Where a view is drawn: the window's framebuffer, a 2D texture, one face of a cube map, or a depth-only map
// (shadows). Cameras with a target texture and, later, mirrors and reflection probes draw into these.

#include <epoxy/gl.h>

namespace ht::frontend {

class RenderTarget {
  public:
    enum class Kind { Screen, Texture2D, Cube, Depth };

    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A default-constructed target is the window's framebuffer; its size follows the drawable size.
    void SetScreenSize(int w, int h);

    // Colour (8 bits a channel, mipmapped when asked) with a depth buffer unless told not; false when the
    // driver refuses the framebuffer. The colour is stored in the window's order (blue, green, red, alpha),
    // so that putting the picture on the window is a straight copy for a software rasteriser (llvmpipe's
    // 8-bit path).
    bool CreateTexture2D(int w, int h, bool mipmaps = false, bool depth = true);
    // Six square RGBA8 faces sharing one depth buffer; bind a face with Bind(face).
    bool CreateCube(int size);
    // A depth-only texture (shadow maps), read back in shaders with texelFetch.
    bool CreateDepth(int size);
    void Release();
    // Trades everything with `other` (two maps of one size change roles without a copy).
    void Swap(RenderTarget& other) noexcept;

    // Binds the framebuffer (a cube map face 0..5 in GL order +X -X +Y -Y +Z -Z) and sets the viewport.
    void Bind(int face = 0) const;
    // Regenerates mipmaps after drawing, when the target has them.
    void Resolve() const;

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour texture (cube map for Cube, depth for Depth); 0 for the screen.
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }
    bool valid() const { return kind_ == Kind::Screen || fbo_ != 0; }

  private:
    bool Finish();
    Kind kind_ = Kind::Screen;
    int width_ = 0, height_ = 0;
    bool mipmaps_ = false;
    GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
};

}  // namespace ht::frontend
