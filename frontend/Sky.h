#pragma once
// Procedural skies chosen by the skybox material's shader name:
//   "Skybox/Procedural"  _SkyTint, _GroundColor, _SunSize, _Exposure, _CloudCover
//   "Skybox/Gradient"    _TopColor, _HorizonColor, _BottomColor, _Exponent, _SunSize, _Exposure, _CloudCover
//   "Skybox/Sunset"      the gradient's colours (warm defaults), a large low sun and its glow
//   "Skybox/Night"       dark gradient, _StarDensity (0..1), a moon of _SunSize where the light comes from
// All turn by "_Rotation" (degrees about the vertical axis). The sun sits where the directional light
// comes from. Unknown sky shaders draw the procedural sky (with one warning).

#include "engine/render/Render.h"
#include "frontend/GlProgram.h"
#include "frontend/RenderTarget.h"

#include <set>
#include <string>

namespace ht::frontend {

struct SkyView {
    Mat4 invViewProjRotation{1.f};  // inverse of projection x view without translation
    Vec3 toSun{0.3f, 0.6f, 0.7f};
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    bool fog = false;
    float time = 0;
};

class SkyRenderer {
  public:
    SkyRenderer() = default;
    ~SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;
    bool Init();
    // Bakes the sky's cube map if the material changed since the last bake. Call outside any view pass
    // (it binds its own framebuffer).
    void Prepare(const Material& sky);
    // Draws at the far plane where nothing else has been drawn (depth test LEQUAL, no depth writes).
    void Draw(const Material& sky, const SkyView& view);
    int bakes() const { return bakes_; }

    static constexpr int kCubeSize = 512;

  private:
    GlProgram bake_, program_;
    GLuint vao_ = 0;
    RenderTarget cube_;
    std::string bakedKey_;
    int bakes_ = 0;
    std::set<std::string> warned_;
};

// The sky's colour at the horizon, for clearing before a sky that is drawn after the scene.
Color SkyHorizonColor(const Material& sky);

}  // namespace ht::frontend
