#pragma once
// Procedural skies chosen by the skybox material's shader name:
//   "Skybox/Procedural"  _SkyTint, _GroundColor, _SunSize, _Exposure, _CloudCover
//   "Skybox/Gradient"    _TopColor, _HorizonColor, _BottomColor, _Exponent, _SunSize, _Exposure, _CloudCover
//   "Skybox/Sunset"      the gradient's colours (warm defaults), a large low sun and its glow
//   "Skybox/Night"       dark gradient, _StarDensity (0..1), a moon of _SunSize where the light comes from
// All turn by "_Rotation" (degrees about the vertical axis). The sun sits where the directional light
// comes from. Unknown sky shaders draw the procedural sky (with one warning).
//
// Two ways of drawing it. Per pixel: baked into a cube map (gradient, clouds, stars) when the material
// changes, then the sun, its glow and the fog band per pixel. Per vertex (for software rasterisers, where
// every pixel's instructions count): a dome whose vertex colours hold the gradient, the wide glow, the warm
// horizon and the fog band, a cap of rings around the sun for its disc and tight glow, and the night's
// stars as points; colours are worked out on the CPU when the material, the sun or the fog changes. The
// per-vertex sky has no clouds.

#include "engine/render/Render.h"
#include "frontend/GlProgram.h"
#include "frontend/RenderTarget.h"

#include <set>
#include <string>

namespace ht::frontend {

struct SkyView {
    Mat4 viewProjRotation{1.f};     // projection x view without translation
    Mat4 invViewProjRotation{1.f};  // its inverse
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
    // Per-vertex sky (dome, sun cap, star points) instead of the per-pixel one.
    void SetPerVertex(bool on) { perVertex_ = on; }
    bool perVertex() const { return perVertex_; }
    // Bakes the sky's cube map if the material changed since the last bake. Call outside any view pass
    // (it binds its own framebuffer).
    void Prepare(const Material& sky);
    // Draws at the far plane where nothing else has been drawn (depth test LEQUAL, no depth writes).
    void Draw(const Material& sky, const SkyView& view);
    int bakes() const { return bakes_; }
    // How often the per-vertex sky's colours were worked out.
    int domeBuilds() const { return domeBuilds_; }

    static constexpr int kCubeSize = 512;

    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        int vertices = 0, indices = 0;
    };

  private:
    bool PreparePerPixel();
    void DrawPerPixel(const Material& sky, const SkyView& view);
    void DrawPerVertex(const Material& sky, const SkyView& view);
    void BuildPerVertex(const Material& sky, const SkyView& view);
    bool perVertex_ = false;
    bool perPixelTried_ = false;
    GlProgram bake_, program_, dome_;
    GLuint vao_ = 0;
    RenderTarget cube_;
    Mesh domeMesh_, capMesh_, starMesh_;
    std::string bakedKey_, domeKey_;
    int bakes_ = 0, domeBuilds_ = 0;
    std::set<std::string> warned_;
};

// The sky's colour at the horizon, for clearing before a sky that is drawn after the scene.
Color SkyHorizonColor(const Material& sky);

}  // namespace ht::frontend
