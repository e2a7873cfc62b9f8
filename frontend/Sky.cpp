/*
 * Draws the background sky from a material, either through a baked cube map or from coloured
 * meshes. Both paths first turn the material into SkyParams and a SunLook. The per-pixel path
 * needs Prepare to fill the cube map before Draw samples it, while the per-vertex path rebuilds
 * its meshes inside Draw. String keys built from the inputs decide when the baked colours are out
 * of date, so a new input that affects them has to enter the matching key. The CPU gradient and
 * fog helpers serve the per-vertex meshes and repeat the look of the shaders, so the two have to
 * change together.
 */
#include "frontend/Sky.h"

#include "engine/platform/Log.h"
#include "frontend/Shaders.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <string_view>

namespace ht::frontend {

namespace {

// The numbers reach the bake shader as uType, so they have to agree with the values it tests.
enum SkyType { kProcedural = 0, kGradient = 1, kSunset = 2, kNight = 3 };

// ParamsOf fills only what a kind uses. The procedural kind leaves horizon unset, which is why
// GradientAt and SkyHorizonColor treat that kind apart.
struct SkyParams {
    int type = kProcedural;
    Color top, horizon, bottom, cloud{1, 1, 1, 1};
    float sunSize = 0.04f, exposure = 1, exponent = 0.6f, clouds = 0, stars = 0;
};

// Unknown names fall through to the procedural kind; CheckSkyShader compares the name again to
// tell them from the real one.
SkyType TypeOf(std::string_view shader) {
    if (shader == "Skybox/Gradient") return kGradient;
    if (shader == "Skybox/Sunset") return kSunset;
    if (shader == "Skybox/Night") return kNight;
    return kProcedural;
}

Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}

SkyParams ParamsOf(const Material& m) {
    SkyParams p;
    p.type = TypeOf(m.shader);
    switch (p.type) {
        case kProcedural: {
            // A tint of mid grey gives the plain blue sky; brighter tints push it towards the tint.
            Color tint = m.GetColor("_SkyTint", {0.5f, 0.5f, 0.5f, 1});
            // The factor 2 cancels a tint of 0.5: red is 0.32 * 2 * 0.5 = 0.32. A white tint
            // doubles it to 0.64 and takes blue to 1.9, so colours here may exceed 1.
            p.top = Mul({0.32f * 2, 0.56f * 2, 0.95f * 2, 1}, tint);
            p.bottom = m.GetColor("_GroundColor", {0.369f, 0.349f, 0.341f, 1});
            p.sunSize = m.GetFloat("_SunSize", 0.04f);
            // 1.3 is the neutral exposure of the common procedural sky material.
            p.exposure = m.GetFloat("_Exposure", 1.3f) / 1.3f;
            p.clouds = m.GetFloat("_CloudCover", 0.35f);
            break;
        }
        case kGradient:
            p.top = m.GetColor("_TopColor", {0.25f, 0.5f, 0.9f, 1});
            p.horizon = m.GetColor("_HorizonColor", {0.8f, 0.88f, 0.97f, 1});
            p.bottom = m.GetColor("_BottomColor", {0.55f, 0.6f, 0.68f, 1});
            // Size 0 means no disc: SunLookOf then sets discMix to 0 for this kind.
            p.sunSize = m.GetFloat("_SunSize", 0);
            p.exponent = m.GetFloat("_Exponent", 0.6f);
            p.exposure = m.GetFloat("_Exposure", 1);
            p.clouds = m.GetFloat("_CloudCover", 0);
            break;
        case kSunset:
            p.top = m.GetColor("_TopColor", {0.2f, 0.22f, 0.5f, 1});
            p.horizon = m.GetColor("_HorizonColor", {1.0f, 0.55f, 0.32f, 1});
            p.bottom = m.GetColor("_BottomColor", {0.3f, 0.18f, 0.22f, 1});
            p.sunSize = m.GetFloat("_SunSize", 0.07f);
            p.exponent = m.GetFloat("_Exponent", 0.45f);
            p.exposure = m.GetFloat("_Exposure", 1);
            p.clouds = m.GetFloat("_CloudCover", 0.3f);
            p.cloud = m.GetColor("_CloudColor", {1.0f, 0.7f, 0.6f, 1});
            break;
        case kNight:
            p.top = m.GetColor("_TopColor", {0.01f, 0.02f, 0.07f, 1});
            p.horizon = m.GetColor("_HorizonColor", {0.08f, 0.11f, 0.22f, 1});
            p.bottom = m.GetColor("_BottomColor", {0.02f, 0.02f, 0.05f, 1});
            p.sunSize = m.GetFloat("_SunSize", 0.035f);
            p.exponent = m.GetFloat("_Exponent", 0.5f);
            p.exposure = m.GetFloat("_Exposure", 1);
            // Only this kind sets stars; the others keep 0, so BuildPerVertex makes no points for
            // them.
            p.stars = m.GetFloat("_StarDensity", 1);
            p.clouds = m.GetFloat("_CloudCover", 0);
            p.cloud = m.GetColor("_CloudColor", {0.25f, 0.28f, 0.38f, 1});
            break;
    }
    // Lets a material colour the clouds of the kinds whose case above doesn't read _CloudColor.
    // For the other two it reads the same value again.
    if (m.colors.count("_CloudColor")) p.cloud = m.GetColor("_CloudColor");
    return p;
}

void SetColor(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// How each kind of sky shows its sun (or moon).
struct SunLook {
    Color disc{1.0f, 0.97f, 0.9f, 1}, glow{1.0f, 0.9f, 0.7f, 1}, warm{0, 0, 0, 1};
    Vec3 glowShape{0.35f, 48, 0.08f};  // strength of the tight glow, its exponent, strength of the wide glow
    float discMix = 1;
};

// The constants set the look of each kind, then exposure scales disc and glow so they brighten
// along with the gradient.
SunLook SunLookOf(const SkyParams& p) {
    SunLook s;
    switch (p.type) {
        case kProcedural:
            s.disc = s.disc * 1.6f;
            // The negative blue takes blue away near a low sun, which warms the horizon more than
            // adding red alone. Kinds that leave warm black add nothing.
            s.warm = Color(0.45f, 0.12f, -0.15f, 1);
            break;
        case kGradient:
            s.disc = s.disc * 1.4f;
            // Strength 0 for both glows: with discMix also 0, BuildPerVertex leaves the cap empty.
            s.glowShape = {0, 1, 0};
            s.discMix = p.sunSize > 0 ? 1.f : 0.f;
            break;
        case kSunset:
            s.disc = Color(1.0f, 0.8f, 0.45f, 1) * 1.3f;
            s.glow = {1.0f, 0.45f, 0.15f, 1};
            s.glowShape = {0.5f, 64, 0.45f};
            break;
        case kNight:
            s.disc = {0.92f, 0.94f, 1.0f, 1};
            s.glow = {0.5f, 0.55f, 0.7f, 1};
            s.glowShape = {0.25f, 32, 0};
            break;
    }
    s.disc = s.disc * p.exposure;
    s.glow = s.glow * p.exposure;
    return s;
}

bool CheckSkyShader(const Material& sky, std::set<std::string>& warned) {
    // The second test catches names such as "Skybox/Foo", which have the prefix but reach the
    // procedural kind only by falling through TypeOf.
    if (!sky.shader.starts_with("Skybox/") ||
        (TypeOf(sky.shader) == kProcedural && sky.shader != "Skybox/Procedural")) {
        // insert reports true only for a name not yet in the set, so a sky drawn every frame warns
        // once.
        if (warned.insert(sky.shader).second)
            Log::Warn("Sky: no sky shader '{}', drawing the procedural sky", sky.shader);
        return false;
    }
    return true;
}

// Everything but the rotation decides the colours of the sky.
std::string MaterialKey(const Material& sky) {
    std::string key = sky.shader;
    // Alpha is left out because the sky's uniforms and vertex colours take only red, green and
    // blue from the material.
    for (const auto& [k, v] : sky.colors)
        key += fmt::format("|{}={},{},{}", k, v.r, v.g, v.b);
    for (const auto& [k, v] : sky.floats)
        if (k != "_Rotation") key += fmt::format("|{}={}", k, v);
    return key;
}

Vec3 ToVec(Color c) {
    return {c.r, c.g, c.b};
}

// The edges must differ, as their difference is the divisor. Halfway gives 0.5 * 0.5 * (3 - 1) =
// 0.5, and values outside the edges stay at 0 or 1.
float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// The baked gradient (as kSkyBakeFragment draws it without clouds and stars), exposure included.
Vec3 GradientAt(const SkyParams& p, float y) {
    Vec3 top = ToVec(p.top), bottom = ToVec(p.bottom);
    Vec3 horizon = p.type == kProcedural ? glm::mix(top, Vec3(0.92f, 0.95f, 1.0f), 0.6f) : ToVec(p.horizon);
    float exponent = p.type == kProcedural ? 0.5f : p.exponent;
    // Above the horizon y runs from 0 to 1; with exponent 0.5, y = 0.25 is already halfway to the
    // top colour. Below it, -y * 4 reaches 1 at y = -0.25, and from there down the colour is plain
    // bottom.
    Vec3 c = y >= 0 ? glm::mix(horizon, top, std::pow(y, exponent))
                    : glm::mix(horizon, bottom, std::pow(std::min(-y * 4, 1.f), 0.6f));
    return c * p.exposure;
}

// How much of the fog colour the band along the horizon mixes in.
float FogBandAt(const SkyView& view, float y) {
    // Full strength 0.65 at y = 0, half of that (0.325) at 0.07 and nothing from 0.14 on, alike
    // above and below. DrawPerPixel passes the same 0.65 to its shader.
    return view.fog ? 0.65f * (1 - SmoothStep(0, 0.14f, std::abs(y))) : 0.f;
}

// Upload describes this layout to GL as attribute 0 (three floats) and attribute 1 (four floats),
// so a changed field needs its pointer call changed too.
struct SkyVertex {
    Vec3 dir;
    Vec4 color;
};

// Replaces the mesh's contents, creating its GL objects on first use. Empty vectors are fine: the
// counts become 0, and DrawPerVertex skips the stars or the cap on that.
void Upload(SkyRenderer::Mesh& m, const std::vector<SkyVertex>& v, const std::vector<unsigned>& idx) {
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(SkyVertex),
                              reinterpret_cast<const void*>(offsetof(SkyVertex, color)));
    }
    // The vertex array remembers its index buffer, so binding it is enough for the index upload
    // below. The GL_ARRAY_BUFFER binding isn't part of that state and has to be set each time.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SkyVertex)), v.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(unsigned)),
                 idx.empty() ? nullptr : idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.vertices = static_cast<int>(v.size());
    m.indices = static_cast<int>(idx.size());
}

void Release(SkyRenderer::Mesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    // Zeroed names make a second Release do nothing and let Upload create the objects afresh.
    m = {};
}

// Triangles between consecutive rings of `segments` + 1 vertices each (the seam vertex repeated).
void RingIndices(std::vector<unsigned>& idx, int rings, int segments) {
    const int row = segments + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // With 40 segments a row has 41 vertices, so the first quad is a = 0, b = 1, c = 41, d
            // = 42, giving triangles 0, 41, 1 and 1, 41, 42. Fewer than two rings give no
            // triangles.
            unsigned a = static_cast<unsigned>(r * row + k), b = a + 1;
            unsigned c = a + static_cast<unsigned>(row), d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
}

constexpr float kTwoPi = 6.28318530718f;

}  // namespace

// Deletes GL objects, so the context that made them must still be current.
SkyRenderer::~SkyRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    Release(domeMesh_);
    Release(capMesh_);
    Release(starMesh_);
}

bool SkyRenderer::Init() {
    // This vertex array gets no attributes or buffers. It exists to be bound while three bare
    // vertices are drawn, since a core profile refuses to draw without one.
    glGenVertexArrays(1, &vao_);
    // The per-pixel programs and their cube map are made when first needed: the per-vertex sky never does.
    return dome_.Build("sky dome", shaders::kSkyDomeVertex, shaders::kSkyDomeFragment);
}

// Tries once and remembers it: after a failure each later call returns false without building or
// logging again.
bool SkyRenderer::PreparePerPixel() {
    if (!perPixelTried_) {
        perPixelTried_ = true;
        bool ok = bake_.Build("sky bake", shaders::kSkyVertex, shaders::kSkyBakeFragment);
        // Build stands before "&& ok" so that the second program is built even when the first
        // failed.
        ok = program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && ok;
        if (!cube_.CreateCube(kCubeSize) || !ok) Log::Error("Sky: no per-pixel sky on this driver");
    }
    return bake_.id() && program_.id() && cube_.valid();
}

void SkyRenderer::Prepare(const Material& sky) {
    // The per-vertex mode never bakes, so a switch to per-pixel needs a Prepare before the next
    // Draw.
    if (perVertex_ || !PreparePerPixel()) return;
    std::string key = MaterialKey(sky);
    if (key == bakedKey_) return;
    bakedKey_ = key;
    ++bakes_;
    SkyParams p = ParamsOf(sky);
    // Drawing into the cube faces changes the viewport, so the caller's is kept and put back at
    // the end.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bake_.Use();
    glUniform1i(bake_.Loc("uType"), p.type);
    SetColor(bake_.Loc("uTop"), p.top);
    SetColor(bake_.Loc("uHorizon"), p.horizon);
    SetColor(bake_.Loc("uBottom"), p.bottom);
    SetColor(bake_.Loc("uCloudColor"), p.cloud);
    glUniform1f(bake_.Loc("uExposure"), p.exposure);
    glUniform1f(bake_.Loc("uExponent"), p.exponent);
    glUniform1f(bake_.Loc("uCloudCover"), glm::clamp(p.clouds, 0.f, 1.f));
    glUniform1f(bake_.Loc("uStars"), p.stars);
    glBindVertexArray(vao_);
    for (int face = 0; face < 6; ++face) {
        cube_.Bind(face);
        glUniform1i(bake_.Loc("uFace"), face);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    // Returns to the default framebuffer, not to whichever was bound before. Depth testing comes
    // back on, while blending and culling stay off.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_DEPTH_TEST);
}

void SkyRenderer::Draw(const Material& sky, const SkyView& view) {
    // Called for its warning alone; ParamsOf already falls back to the procedural sky.
    CheckSkyShader(sky, warned_);
    if (perVertex_)
        DrawPerVertex(sky, view);
    else
        DrawPerPixel(sky, view);
}

void SkyRenderer::DrawPerPixel(const Material& sky, const SkyView& view) {
    // Samples whatever Prepare last baked; the material passed here sets only the rotation, sun
    // and exposure of the disc and glow.
    if (!PreparePerPixel()) return;
    SkyParams p = ParamsOf(sky);
    program_.Use();
    glUniform1i(program_.Loc("uSky"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_.texture());
    // Unit 0 is made active again so that later texture binds don't land on unit 2.
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(program_.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(view.invViewProjRotation));
    // Rotation is applied while sampling, which is why MaterialKey leaves it out: turning the sky
    // costs no bake.
    const float rotation = glm::radians(sky.GetFloat("_Rotation", 0));
    glUniform2f(program_.Loc("uRotation"), std::cos(rotation), std::sin(rotation));
    Vec3 sun = glm::length(view.toSun) > 1e-6f ? glm::normalize(view.toSun) : Vec3(0, 1, 0);
    glUniform3f(program_.Loc("uSunDir"), sun.x, sun.y, sun.z);
    // The sun's compass direction. A sun straight overhead has none, and normalising a zero vector
    // would give NaN, so any fixed direction does.
    Vec2 side(sun.x, sun.z);
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec2(1, 0);
    glUniform2f(program_.Loc("uSunSide"), side.x, side.y);
    // 1 with the sun on or below the horizon, 0.5 at height 0.2 and 0 from 0.4 up.
    glUniform1f(program_.Loc("uSunLow"), 1 - glm::smoothstep(0.f, 0.4f, sun.y));
    const SunLook look = SunLookOf(p);
    SetColor(program_.Loc("uDiscColor"), look.disc);
    SetColor(program_.Loc("uGlowColor"), look.glow);
    SetColor(program_.Loc("uWarm"), look.warm);
    glUniform3f(program_.Loc("uGlow"), look.glowShape.x, look.glowShape.y, look.glowShape.z);
    glUniform1f(program_.Loc("uDiscMix"), look.discMix);
    const float sunSize = std::max(p.sunSize, 0.001f);
    // Sizes are angular radii in radians. At 0.04 the disc is full out to 0.04 and gone at 0.046.
    // The minimum above keeps the two cosines apart; at size 0 both would be 1.
    glUniform2f(program_.Loc("uSunDisc"), std::cos(sunSize * 1.15f), std::cos(sunSize));
    SetColor(program_.Loc("uFogColor"), view.fogColor);
    glUniform1f(program_.Loc("uFogHorizon"), view.fog ? 0.65f : 0.f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

// Refills the dome, cap and star meshes with everything but the rotation already in their colours.
// DrawPerVertex calls it only when its key changes.
void SkyRenderer::BuildPerVertex(const Material& sky, const SkyView& view) {
    ++domeBuilds_;
    const SkyParams p = ParamsOf(sky);
    const SunLook look = SunLookOf(p);
    const Vec3 sun = glm::length(view.toSun) > 1e-6f ? glm::normalize(view.toSun) : Vec3(0, 1, 0);
    Vec2 sunSide(sun.x, sun.z);
    sunSide = glm::length(sunSide) > 1e-6f ? glm::normalize(sunSide) : Vec2(1, 0);
    const float sunLow = 1 - SmoothStep(0, 0.4f, sun.y);
    const Vec3 fog = ToVec(view.fogColor);

    // The dome: rings from the zenith to the nadir, packed towards the horizon where the gradient and the
    // fog band change fastest (heights go with the square of the ring's step).
    std::vector<float> heights;
    constexpr int kUp = 18, kDown = 10, kSegments = 40;
    // Squared steps: the first ring below the zenith is at (17/18)² = 0.89, the last above the
    // horizon at (1/18)² = 0.003.
    for (int i = kUp; i >= 0; --i) {
        float t = static_cast<float>(i) / kUp;
        heights.push_back(t * t);
    }
    // Starts at 1 because the loop above already placed the ring at height 0. It ends at -0.25,
    // where GradientAt reaches the bottom colour, so three coarse rings are enough below.
    for (int i = 1; i <= kDown; ++i) {
        float t = static_cast<float>(i) / kDown;
        heights.push_back(-0.25f * t * t);
    }
    heights.insert(heights.end(), {-0.5f, -0.8f, -1.f});
    std::vector<SkyVertex> verts;
    verts.reserve(heights.size() * (kSegments + 1));
    for (float y : heights) {
        const float r = std::sqrt(std::max(0.f, 1 - y * y));
        for (int k = 0; k <= kSegments; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / kSegments;
            const Vec3 d(r * std::cos(a), y, r * std::sin(a));
            Vec3 c = GradientAt(p, y);
            // At the zenith and nadir the ring shrinks to a point and dividing by r would fail;
            // there is no direction to warm there either.
            if (r > 1e-4f) {
                // Cosine of the angle between this vertex's heading and the sun's, cubed below to
                // narrow the warm patch: 60 degrees aside leaves 0.5³ = 0.125. The half facing
                // away gets 0.
                const float side = std::max(glm::dot(Vec2(d.x, d.z) / r, sunSide), 0.f);
                c += ToVec(look.warm) *
                     (sunLow * side * side * side * (1 - SmoothStep(0, 0.35f, std::abs(y))));
            }
            const float cosSun = std::max(glm::dot(d, sun), 0.f);
            const float c2 = cosSun * cosSun;
            // The wide glow falls with the sixth power of the cosine, a soft curve the dome's
            // vertices can carry: 45 degrees from the sun leaves 0.125.
            c += ToVec(look.glow) * (look.glowShape.z * c2 * c2 * c2);
            // Fog comes last so that it covers gradient, warmth and glow alike; the cap's colours
            // count on this order.
            c = glm::mix(c, fog, FogBandAt(view, y));
            verts.push_back({d, Vec4(c, 1)});
        }
    }
    std::vector<unsigned> idx;
    RingIndices(idx, static_cast<int>(heights.size()), kSegments);
    Upload(domeMesh_, verts, idx);

    // The cap around the sun: its disc (alpha) and tight glow, premultiplied so that drawing it with
    // (1, 1 - alpha) over the dome gives the disc over sky and glow, then the fog band over both.
    verts.clear();
    idx.clear();
    const float sunSize = std::max(p.sunSize, 0.001f);
    const bool disc = look.discMix > 0, glow = look.glowShape.x > 0;
    if (disc || glow) {
        // Rings at the centre, halfway, the edge of the full disc and the end of its soft rim, so
        // that interpolation between vertices keeps the edge sharp.
        std::vector<float> angles{0, sunSize * 0.5f, sunSize, sunSize * 1.15f};
        if (glow) {
            // Out to where the tight glow has faded (30 degrees), closer together near the sun.
            const float from = sunSize * 1.15f, to = 0.52f;
            constexpr int kGlowRings = 14;
            for (int i = 1; i <= kGlowRings; ++i) {
                float t = static_cast<float>(i) / kGlowRings;
                angles.push_back(from + (to - from) * t * t);
            }
        }
        // The helper axis must not be parallel to the sun, or the cross product would vanish; a
        // sun near the vertical takes the x axis instead.
        const Vec3 helper = std::abs(sun.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        const Vec3 u = glm::normalize(glm::cross(sun, helper)), v = glm::cross(sun, u);
        constexpr int kCapSegments = 32;
        const float discOuter = std::cos(sunSize * 1.15f), discInner = std::cos(sunSize);
        for (float ang : angles) {
            for (int k = 0; k <= kCapSegments; ++k) {
                const float a = kTwoPi * static_cast<float>(k) / kCapSegments;
                const Vec3 d =
                    glm::normalize(sun * std::cos(ang) + (u * std::cos(a) + v * std::sin(a)) * std::sin(ang));
                const float cosSun = std::max(glm::dot(d, sun), 0.f);
                const float alpha = disc ? SmoothStep(discOuter, discInner, cosSun) * look.discMix : 0.f;
                // With exponent 48 the glow at 30 degrees is 0.866^48, about 0.001, so the cap's
                // outer edge doesn't show.
                const Vec3 tight = ToVec(look.glow) * (look.glowShape.x * std::pow(cosSun, look.glowShape.y));
                const float f = FogBandAt(view, d.y);
                // The dome below already holds (1 - f) * sky + f * fog. Adding (1 - alpha) of that
                // to this colour gives (1 - f) * ((1 - alpha) * (sky + tight) + alpha * disc) + f
                // * fog, so the fog is counted once.
                const Vec3 c =
                    (1 - f) * (1 - alpha) * tight + (1 - f) * alpha * ToVec(look.disc) + alpha * f * fog;
                verts.push_back({d, Vec4(c, alpha)});
            }
        }
        RingIndices(idx, static_cast<int>(angles.size()), kCapSegments);
    }
    // Uploaded even when empty, so that a cap from an earlier material doesn't stay on screen.
    Upload(capMesh_, verts, idx);

    // Stars: points scattered over the upper half (in the sky's own frame, turned with it when drawn),
    // fading towards the horizon and under the fog band. Fixed seed: the same sky every run.
    verts.clear();
    idx.clear();
    const int stars = static_cast<int>(std::lround(3000 * std::clamp(p.stars, 0.f, 1.f)));
    unsigned seed = 0x2545F491u;
    // An xorshift generator, whose seed must not be 0 or it would stay 0. The low 24 bits fit a
    // float exactly, so results lie in [0, 1) and 1 - y * y below stays above 0.
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    for (int i = 0; i < stars; ++i) {
        // The three draws happen in the order written, which keeps the pattern repeatable. Even
        // heights with even angles spread points evenly over a sphere.
        const float y = next(), a = kTwoPi * next(), brightness = 0.3f + 0.7f * next();
        const float r = std::sqrt(1 - y * y);
        const float fade = SmoothStep(0, 0.2f, y) * (1 - FogBandAt(view, y)) * brightness * p.exposure;
        verts.push_back({Vec3(r * std::cos(a), y, r * std::sin(a)), Vec4(Vec3(0.9f, 0.93f, 1.0f) * fade, 1)});
    }
    Upload(starMesh_, verts, idx);
}

void SkyRenderer::DrawPerVertex(const Material& sky, const SkyView& view) {
    if (!dome_.id()) return;
    // Sun and fog join the material here because their effect is stored in the vertex colours,
    // unlike on the per-pixel path.
    std::string key =
        fmt::format("{}|sun={},{},{}|fog={},{},{},{}", MaterialKey(sky), view.toSun.x, view.toSun.y,
                    view.toSun.z, view.fog, view.fogColor.r, view.fogColor.g, view.fogColor.b);
    if (key != domeKey_) {
        domeKey_ = std::move(key);
        BuildPerVertex(sky, view);
    }
    dome_.Use();
    glUniformMatrix4fv(dome_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProjRotation));
    const glm::mat3 identity(1.f);
    glUniformMatrix3fv(dome_.Loc("uTurn"), 1, GL_FALSE, glm::value_ptr(identity));
    glDisable(GL_BLEND);
    glBindVertexArray(domeMesh_.vao);
    glDrawElements(GL_TRIANGLES, domeMesh_.indices, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_BLEND);
    if (starMesh_.vertices > 0) {
        // The cube map's direction is the world's turned by the rotation; the stars live in the former.
        const float rotation = glm::radians(sky.GetFloat("_Rotation", 0));
        const float c = std::cos(rotation), s = std::sin(rotation);
        // The constructor takes columns, so +x maps to (c, 0, -s): a quarter turn carries a star
        // from +x to -z.
        const glm::mat3 turn(c, 0, -s, 0, 1, 0, s, 0, c);
        glUniformMatrix3fv(dome_.Loc("uTurn"), 1, GL_FALSE, glm::value_ptr(turn));
        glBlendFunc(GL_ONE, GL_ONE);
        glBindVertexArray(starMesh_.vao);
        glDrawArrays(GL_POINTS, 0, starMesh_.vertices);
        // The cap uses the same program but lies in world directions around the sun, so the stars'
        // turn must not reach it.
        glUniformMatrix3fv(dome_.Loc("uTurn"), 1, GL_FALSE, glm::value_ptr(identity));
    }
    if (capMesh_.indices > 0) {
        // Premultiplied colours: where alpha is 0 the tight glow is simply added to the dome, and
        // where it is 1 the disc replaces it.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(capMesh_.vao);
        glDrawElements(GL_TRIANGLES, capMesh_.indices, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_BLEND);
    // Leaves the usual alpha blend function set, with blending itself off, for whatever draws
    // next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

Color SkyHorizonColor(const Material& sky) {
    SkyParams p = ParamsOf(sky);
    // The procedural kind has no horizon colour of its own, so its top colour stands in. Exposure
    // and fog aren't applied.
    return p.type == kProcedural ? p.top : p.horizon;
}

}  // namespace ht::frontend
