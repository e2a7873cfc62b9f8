#pragma once
// Draws the world's 3D scene: every visible MeshRenderer lit by the directional light (with shadows) and up
// to four point lights, the sky, fog. Cameras with a target texture draw into named render targets first; the
// main camera (Camera::Main) draws to the screen.
//
// Materials: "_Color" tints the vertex colours; "_MainTex" (with its texture offset) is sampled when set;
// "_Glossiness" (0..1, default 0.25) and "_Specular" (default 0.15) shape a soft highlight; "_EmissionColor"
// adds light of its own; "_Cull" is 0 off, 1 front, 2 back (default). Shaders whose name holds "Unlit" are
// not lit; a colour alpha below 1 or a shader name holding "Transparent" draws blended after the opaque
// pass, far to near. Colours are used as given (no linear/sRGB conversion), as the designers picked them.
// Front faces are those whose (b-a)x(c-a) points at the viewer, as Mesh::RecalculateNormals makes them.

#include "engine/core/World.h"
#include "frontend/Culling.h"
#include "frontend/GlProgram.h"
#include "frontend/MeshCache.h"
#include "frontend/PostProcess.h"
#include "frontend/RenderTarget.h"
#include "frontend/Settings.h"
#include "frontend/Shaders.h"
#include "frontend/ShadowCache.h"
#include "frontend/Shadows.h"
#include "frontend/Sky.h"
#include "frontend/TextureCache.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace ht::frontend {

struct RenderStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    // The kept shadow this frame: drawn whole, shares of the next one drawn ahead, the one drawn ahead
    // taken in its place.
    int shadowsDrawnWhole = 0, shadowSharesAhead = 0, shadowsTakenAhead = 0;
    long long triangles = 0;
    int culled = 0;
    int sceneWidth = 0, sceneHeight = 0;  // the main view's resolution before it is scaled to the screen
};

// Milliseconds spent in each pass, summed over the frames drawn while profiling was on. Each pass is
// waited for (glFinish) before the next starts, so the frames are a little slower than without.
struct PassTimes {
    double shadow = 0, opaque = 0, sky = 0, transparent = 0, smooth = 0, upscale = 0;
    long long frames = 0;
};

// One view of the scene: where from, how projected, and what to clear to.
struct ViewDesc {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Vec3 position{0.f};
    Vec3 forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
    float fovY = 60, aspect = 1, nearClip = 0.3f, farClip = 1000;
    Color background{0.45f, 0.65f, 0.9f, 1};
    bool sky = true;
    bool shadows = true;
    int cullingMask = -1;  // layers drawn
    // The main view keeps the shadow of what stands still between frames (see ShadowCache).
    bool keepShadows = false;
};

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs; shadowMapSize 0 turns shadows off. False when a program does not build.
    bool Init(int shadowMapSize);
    bool Init(const RenderQuality& quality);

    // Draws a frame: cameras with target textures, then the main camera to the screen of that pixel size.
    // With no main camera the screen is cleared to the fog colour.
    void RenderWorld(World& world, int screenWidth, int screenHeight);
    // Gathers what the next RenderWorld draws (it then does not gather again) and returns a signature of it:
    // equal signatures draw the same 3D picture. After a Prepare, RenderWorld reuses the last main view
    // drawn into its scene texture when the signature is that view's.
    std::uint64_t Prepare(World& world);

    // The view a camera sees into a target of the given aspect (width / height).
    static ViewDesc CameraView(const Camera& camera, float aspect);
    // Draws the scene gathered by the last RenderWorld (or gathers it now when none) into a target.
    void RenderView(World& world, const ViewDesc& view, RenderTarget& target, int face = 0);
    // The faces of a cube map around a point (reflection probes), those in faceMask (bit n = face n).
    void RenderCube(World& world, Vec3 position, RenderTarget& cube, float nearClip = 0.1f,
                    float farClip = 1000, int faceMask = 63, int cullingMask = -1,
                    Color background = {0.45f, 0.65f, 0.9f, 1});

    // The render target a camera's targetTexture names (made on first use, of the camera's targetSize),
    // or null.
    RenderTarget* NamedTarget(const std::string& name) const;
    TextureCache& textures() { return textures_; }
    const RenderStats& stats() const { return stats_; }
    void SetShadowMapSize(int size);
    // Render scale, shadows and lighting (the default is the high quality: full resolution). Builds the
    // programs the quality draws with most, so the first frames do not stall on compiling them.
    bool SetQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return quality_; }
    void SetProfiling(bool on) { profiling_ = on; }
    bool profiling() const { return profiling_; }
    const PassTimes& passTimes() const { return passTimes_; }

  private:
    struct DrawItem;
    struct LightSetup;
    void Gather(World& world);
    // Cameras with a target texture that draw this frame; true when there was one.
    bool RenderTargetCameras(World& world);
    // A named target a material may sample: made, of the kind, and not the one being drawn.
    const RenderTarget* SampledTarget(const std::string& name, RenderTarget::Kind kind) const;
    // Fits the view's shadow map and draws it; returns the depth texture to sample.
    GLuint PrepareShadows(const ViewDesc& view);
    // Texels of the shadow map, [x0, x1) by [y0, y1).
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // Draws the casters (all, only the still ones, or only the others) into the bound depth target;
    // returns the texels their bounds cover.
    enum class Casters { All, Still, Moving };
    TexelRect DrawShadowPass(Casters which);
    // The depth program and state that shadow casters are drawn with, for a light's view.
    void BeginShadowPass(const Mat4& viewProj);
    // The next kept shadow for a moving view, a share a frame (see ShadowCache).
    void DrawShadowAhead(const CameraSlice& slice, const ShadowFit& wanted, float distance);
    // Of the still casters' triangles in view of `planes`, in the order gathered, those from the `from`th
    // to before the `to`th (whole pieces: see DrawVisibleShare); returns how many there are in view.
    long long DrawStillShadowShare(const Mat4& viewProj, const Planes& planes, long long from, long long to);
    // Copies the part `rect` of `from` into the shadow map (all of it when `rect` is null).
    void CopyIntoShadowMap(const RenderTarget& from, const TexelRect* rect);
    void DrawItems(const ViewDesc& view, bool transparent);
    // Draws each way of drawing that the gathered items use and this target has not seen yet, as a speck.
    void WarmUp(bool transparent);
    // With profiling on: waits for the GPU and adds the time since the last mark to `into`.
    void Mark(double& into);
    // Bounding radius (metres) under which a draw receives no shadow with hard shadows.
    static constexpr float kSmallReceiver = 4;
    unsigned FeaturesOf(const DrawItem& it) const;
    GlProgram* LitProgram(unsigned features);
    // Binds the variant and, once per view, sets the view's uniforms on it.
    GlProgram* UseLit(unsigned features);
    void BindMaterial(GlProgram& program, const Material* m);
    GLuint MainTexture(const Material* m);

    struct Variant {
        std::unique_ptr<GlProgram> program;
        bool failed = false;
        long long epoch = -1;
    };
    std::array<Variant, shaders::kLitVariants> lit_;
    GlProgram depth_;
    GlProgram upscale_;
    GLuint emptyVao_ = 0;  // the full-screen triangle's vertices come from gl_VertexID
    GLuint repeatSampler_ = 0;
    Mat4 viewProj_{1.f};
    Vec3 viewPosition_{0.f};
    long long viewEpoch_ = 0;
    SkyRenderer sky_;
    ShadowMap shadowMap_;
    ShadowFit shadowFit_;
    ShadowCache shadowCache_;
    std::uint64_t stillSignature_ = 0;  // the still casters' meshes and places
    int stillCasters_ = 0;
    // Where the shadow map differs from the kept map of its own: what moved was drawn over a copy of the
    // kept map `keptDrawing`, into `rect`. Only that part is copied back before what moves is drawn again.
    struct MovedShadow {
        bool valid = false;
        TexelRect rect;
        long long keptDrawing = -1;
    } moved_;
    long long keptDrawings_ = 0;  // times the kept map of its own was drawn
    bool copyImage_ = false;      // glCopyImageSubData is there
    bool shadowReady_ = false;
    bool viewShadows_ = false;  // the view being drawn has a shadow map
    int shadowMapSize_ = 2048;
    float shadowDistance_ = 70;
    MeshCache meshes_;
    TextureCache textures_;
    RenderTarget screen_;
    RenderTarget scene_;  // the main view at the render scale, when below 1 or smoothed
    PostProcess post_;
    bool sceneWarned_ = false;
    RenderQuality quality_;
    bool profiling_ = false;
    PassTimes passTimes_;
    long long markTicks_ = 0;
    double untimed_ = 0;  // what falls between the timed passes
    std::map<std::string, std::unique_ptr<RenderTarget>, std::less<>> namedTargets_;
    std::string drawingTarget_;  // the named target being drawn into
    std::vector<DrawItem> items_;
    // The ways of drawing (variant, texture, target) drawn since the scene loaded (WarmUp).
    std::unordered_set<std::uint64_t> warmed_;
    long long warmedScene_ = -1;
    std::unique_ptr<LightSetup> lights_;
    RenderSettings settings_;
    float time_ = 0;
    long long frame_ = 0;
    long long gatheredFrame_ = -1;
    bool prepared_ = false;
    std::uint64_t sceneSignature_ = 0;
    std::uint64_t viewSignature_ = 0;  // what Prepare returned
    // scene_ still holds the main view drawn for heldSignature_: a frame whose 3D picture is unchanged (only
    // the UI moved: a shine sweep, a counting label) puts it on the screen again without drawing it.
    bool sceneHeld_ = false;
    std::uint64_t heldSignature_ = 0;
    RenderStats stats_;
};

}  // namespace ht::frontend
