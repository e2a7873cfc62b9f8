#include "frontend/PostProcess.h"
#include "frontend/Shaders.h"

#include "engine/platform/Log.h"

namespace ht::frontend {
namespace {

constexpr float kSharpness = 1.4f;

// Smooths stair-steps: where the four neighbours across and along show an edge, the pixel is blended
// with the two neighbours that run along the edge (a stair-step's pixels then meet halfway), by how
// strong the edge is. Five plain fetches and no filtered ones: a software rasteriser pays dearly for
// filtering, and this pass runs on every pixel of the picture.
const char* const kSmoothFragment = R"(#version 330 core
uniform sampler2D uScene;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 hi = textureSize(uScene, 0) - 1;
    vec3 m = texelFetch(uScene, at, 0).rgb;
    vec3 n = texelFetch(uScene, min(at + ivec2(0, 1), hi), 0).rgb;
    vec3 s = texelFetch(uScene, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(uScene, min(at + ivec2(1, 0), hi), 0).rgb;
    vec3 w = texelFetch(uScene, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lM = Luma(m), lN = Luma(n), lS = Luma(s), lE = Luma(e), lW = Luma(w);
    float across = abs(lN - lS) + abs(lN + lS - 2.0 * lM);  // a horizontal edge
    float along = abs(lE - lW) + abs(lE + lW - 2.0 * lM);   // a vertical edge
    float range = max(max(max(lN, lS), max(lE, lW)), lM) - min(min(min(lN, lS), min(lE, lW)), lM);
    float strength = smoothstep(0.04, 0.2, range) * 0.5;
    float k = across / (across + along + 1e-4);
    vec3 blur = mix(0.5 * (n + s), 0.5 * (e + w), k);
    fragColor = vec4(mix(m, blur, strength), 1.0);
}
)";

// One bilinear tap whose position within the texel is pushed towards the nearer texel: edges between
// texels stay narrower than linear stretching leaves them, at the cost of a single fetch.
const char* const kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uSize;    // of the picture, in texels
uniform float uSharp;  // 1: plain linear; larger: sharper
out vec4 fragColor;
void main() {
    vec2 p = vUv * uSize - 0.5;
    vec2 i = floor(p);
    vec2 f = clamp((p - i - 0.5) * uSharp + 0.5, 0.0, 1.0);
    fragColor = vec4(texture(uScene, (i + 0.5 + f) / uSize).rgb, 1.0);
}
)";

// Exactly twice the picture's size, or the same size: every other window pixel (every pixel at the same
// size) lands on a texel's centre and the ones between on the midpoint of two (four at the crossings), so
// an edge between texels leaves a single in-between pixel, narrower than linear stretching leaves it (two,
// at a quarter and three quarters). The picture moves by half a window pixel for it when doubled.
// A software rasteriser runs this pass as a plain 8-bit copy or stretch (llvmpipe's linear path), which
// costs a third of the same pass through its general shader code. That needs all of: a window without a
// depth buffer, a picture stored in BGRA order (RenderTarget), a rectangle drawn as two triangles, a
// coordinate interpolated as it is, and a fragment that is the texture's value as it is
// (shaders::kPictureFragment).
const char* const kStretchVertex = R"(#version 330 core
uniform vec2 uShift;  // half a window pixel when doubled, in texture coordinates
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
void main() {
    vec2 p = kCorners[gl_VertexID];
    vUv = p + uShift;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

PostProcess::~PostProcess() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PostProcess::Init() {
    ready_ = smooth_.Build("smooth edges", shaders::kFullScreenVertex, kSmoothFragment) &&
             upscale_.Build("upscale", shaders::kFullScreenVertex, kUpscaleFragment) &&
             stretch_.Build("stretch", kStretchVertex, shaders::kPictureFragment);
    if (!ready_) return false;
    glGenVertexArrays(1, &vao_);
    for (GlProgram* p : {&smooth_, &upscale_, &stretch_}) {
        p->Use();
        glUniform1i(p->Loc("uScene"), 0);
        glUniform1i(p->Loc("uPicture"), 0);
    }
    return true;
}

void PostProcess::DrawFullScreen() {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void PostProcess::Present(const RenderTarget& scene, int screenWidth, int screenHeight, bool smoothEdges,
                          const std::function<void()>& smoothed) {
    const float sharpness = kSharpness;
    const int sw = scene.width(), sh = scene.height();
    const bool upscale = sw != screenWidth || sh != screenHeight;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    GLuint picture = scene.texture();
    if (smoothEdges) {
        if (upscale && (smoothed_.width() != sw || smoothed_.height() != sh || !smoothed_.valid() ||
                        smoothed_.kind() != RenderTarget::Kind::Texture2D)) {
            if (!smoothed_.CreateTexture2D(sw, sh, false, false))
                Log::Warn("Post-processing: no {}x{} target", sw, sh);
        }
        const bool direct =
            !upscale || !smoothed_.valid() || smoothed_.kind() != RenderTarget::Kind::Texture2D;
        if (direct) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, screenWidth, screenHeight);
        } else {
            smoothed_.Bind();
        }
        smooth_.Use();
        glBindTexture(GL_TEXTURE_2D, picture);
        DrawFullScreen();
        if (direct) {
            glDepthMask(GL_TRUE);
            return;
        }
        picture = smoothed_.texture();
        if (smoothed) smoothed();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glBindTexture(GL_TEXTURE_2D, picture);
    const bool doubled = sw * 2 == screenWidth && sh * 2 == screenHeight;
    if (doubled || !upscale) {
        stretch_.Use();
        const float shift = doubled ? 0.5f : 0.f;
        glUniform2f(stretch_.Loc("uShift"), shift / static_cast<float>(screenWidth),
                    shift / static_cast<float>(screenHeight));
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
    } else {
        upscale_.Use();
        glUniform2f(upscale_.Loc("uSize"), static_cast<float>(sw), static_cast<float>(sh));
        glUniform1f(upscale_.Loc("uSharp"), sharpness);
        DrawFullScreen();
    }
    glDepthMask(GL_TRUE);
}

}  // namespace ht::frontend
