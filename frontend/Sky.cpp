#include "frontend/Sky.h"

#include "engine/platform/Log.h"
#include "frontend/Shaders.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include <string_view>

namespace ht::frontend {

namespace {

enum SkyType { kProcedural = 0, kGradient = 1, kSunset = 2, kNight = 3 };

struct SkyParams {
    int type = kProcedural;
    Color top, horizon, bottom, cloud{1, 1, 1, 1};
    float sunSize = 0.04f, exposure = 1, exponent = 0.6f, clouds = 0, stars = 0;
};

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
            p.stars = m.GetFloat("_StarDensity", 1);
            p.clouds = m.GetFloat("_CloudCover", 0);
            p.cloud = m.GetColor("_CloudColor", {0.25f, 0.28f, 0.38f, 1});
            break;
    }
    if (m.colors.count("_CloudColor")) p.cloud = m.GetColor("_CloudColor");
    return p;
}

void SetColor(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

}  // namespace

SkyRenderer::~SkyRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyRenderer::Init() {
    glGenVertexArrays(1, &vao_);
    bool ok = bake_.Build("sky bake", shaders::kSkyVertex, shaders::kSkyBakeFragment);
    ok = program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) && ok;
    ok = cube_.CreateCube(kCubeSize) && ok;
    return ok;
}

void SkyRenderer::Prepare(const Material& sky) {
    if (!bake_.id() || !cube_.valid()) return;
    // Everything but the rotation (applied when drawing) decides the baked picture.
    std::string key = sky.shader;
    for (const auto& [k, v] : sky.colors)
        key += fmt::format("|{}={},{},{}", k, v.r, v.g, v.b);
    for (const auto& [k, v] : sky.floats)
        if (k != "_Rotation") key += fmt::format("|{}={}", k, v);
    if (key == bakedKey_) return;
    bakedKey_ = key;
    ++bakes_;
    SkyParams p = ParamsOf(sky);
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_DEPTH_TEST);
}

void SkyRenderer::Draw(const Material& sky, const SkyView& view) {
    if (!program_.id()) return;
    if (!sky.shader.starts_with("Skybox/") ||
        (TypeOf(sky.shader) == kProcedural && sky.shader != "Skybox/Procedural")) {
        if (warned_.insert(sky.shader).second)
            Log::Warn("Sky: no sky shader '{}', drawing the procedural sky", sky.shader);
    }
    SkyParams p = ParamsOf(sky);
    program_.Use();
    glUniform1i(program_.Loc("uSky"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube_.texture());
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(program_.Loc("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(view.invViewProjRotation));
    const float rotation = glm::radians(sky.GetFloat("_Rotation", 0));
    glUniform2f(program_.Loc("uRotation"), std::cos(rotation), std::sin(rotation));
    Vec3 sun = glm::length(view.toSun) > 1e-6f ? glm::normalize(view.toSun) : Vec3(0, 1, 0);
    glUniform3f(program_.Loc("uSunDir"), sun.x, sun.y, sun.z);
    Vec2 side(sun.x, sun.z);
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec2(1, 0);
    glUniform2f(program_.Loc("uSunSide"), side.x, side.y);
    glUniform1f(program_.Loc("uSunLow"), 1 - glm::smoothstep(0.f, 0.4f, sun.y));
    // How each kind of sky shows its sun (or moon).
    Color disc{1.0f, 0.97f, 0.9f, 1}, glow{1.0f, 0.9f, 0.7f, 1}, warm{0, 0, 0, 1};
    Vec3 glowShape{0.35f, 48, 0.08f};
    float discMix = 1;
    switch (p.type) {
        case kProcedural:
            disc = disc * 1.6f;
            warm = Color(0.45f, 0.12f, -0.15f, 1);
            break;
        case kGradient:
            disc = disc * 1.4f;
            glowShape = {0, 1, 0};
            discMix = p.sunSize > 0 ? 1.f : 0.f;
            break;
        case kSunset:
            disc = Color(1.0f, 0.8f, 0.45f, 1) * 1.3f;
            glow = {1.0f, 0.45f, 0.15f, 1};
            glowShape = {0.5f, 64, 0.45f};
            break;
        case kNight:
            disc = {0.92f, 0.94f, 1.0f, 1};
            glow = {0.5f, 0.55f, 0.7f, 1};
            glowShape = {0.25f, 32, 0};
            break;
    }
    SetColor(program_.Loc("uDiscColor"), disc * p.exposure);
    SetColor(program_.Loc("uGlowColor"), glow * p.exposure);
    SetColor(program_.Loc("uWarm"), warm);
    glUniform3f(program_.Loc("uGlow"), glowShape.x, glowShape.y, glowShape.z);
    glUniform1f(program_.Loc("uDiscMix"), discMix);
    const float sunSize = std::max(p.sunSize, 0.001f);
    glUniform2f(program_.Loc("uSunDisc"), std::cos(sunSize * 1.15f), std::cos(sunSize));
    SetColor(program_.Loc("uFogColor"), view.fogColor);
    glUniform1f(program_.Loc("uFogHorizon"), view.fog ? 0.65f : 0.f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

Color SkyHorizonColor(const Material& sky) {
    SkyParams p = ParamsOf(sky);
    return p.type == kProcedural ? p.top : p.horizon;
}

}  // namespace ht::frontend
