#pragma once
// What happens to the 3D picture between drawing it and drawing the UI over it: edge smoothing (a
// luminance-guided blur across edges, FXAA-style, run on the picture at its own resolution) and, when the
// picture is smaller than the window, an upscale that keeps edges narrower than stretching it with linear
// filtering does.

#include "frontend/GlProgram.h"
#include "frontend/RenderTarget.h"

#include <functional>

namespace ht::frontend {

class PostProcess {
  public:
    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // False when a program does not build (the renderer then stretches the picture as it is).
    bool Init();
    bool ready() const { return ready_; }

    // Draws `scene` (a Texture2D target) over the whole window framebuffer, smoothing its edges first
    // when asked. Leaves the window's framebuffer bound with a viewport over all of it.
    // `smoothed` runs between the two passes (the renderer times them apart).
    void Present(const RenderTarget& scene, int screenWidth, int screenHeight, bool smoothEdges,
                 const std::function<void()>& smoothed = {});

  private:
    void DrawFullScreen();
    GlProgram smooth_, upscale_, stretch_;
    RenderTarget smoothed_;
    GLuint vao_ = 0;
    bool ready_ = false;
};

}  // namespace ht::frontend
