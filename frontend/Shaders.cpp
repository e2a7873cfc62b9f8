/*
 * Supplies the GLSL sources for lit geometry, depth, full-screen copies and the sky, and the
 * function that makes variants of a source. Vertex and fragment sources meet through their in and
 * out names: kFullScreenVertex feeds vUv to the picture and upscale shaders, kSkyVertex feeds vNdc
 * to the bake and vRay to the sky, and the dome pair shares vColor. The cube map sky takes two
 * steps: the bake computes its faces, then kSkyFragment looks them up and adds sun, glow and fog.
 */
#include "frontend/Shaders.h"

namespace ht::frontend::shaders {

// Both halves of a program need the same features, because some of their shared variables exist
// only under a define: a fragment shader with MIRROR reads vMirror, which the vertex shader writes
// only with MIRROR too.
std::string WithFeatures(const char* source, unsigned features) {
    std::string s(source);
    std::string defines;
    // Bit i of `features` switches on names[i], so the order here is part of the interface: 5
    // (bits 0 and 2) gives LIT and TEXTURE. A new name also needs the loop's count raised.
    const char* names[] = {"LIT",          "SHADOWS",      "TEXTURE", "POINTS", "FOG",
                           "VERTEX_LIGHT", "HARD_SHADOWS", "MIRROR",  "CUBE"};
    for (unsigned i = 0; i < 9; ++i)
        if (features & (1u << i)) defines += std::string("#define ") + names[i] + "\n";
    // GLSL wants #version ahead of everything but comments and blank space, so the defines go in
    // after the first line. The sources therefore have to begin with #version directly, with no
    // line break before it.
    auto eol = s.find('\n');
    s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
    return s;
}

// Transforms a vertex and, with VERTEX_LIGHT and LIT, does the lighting here. Light is split in
// two so that the fragment shader can still shade it: the ambient part, which includes point
// lights, stays in shadow, and the direct part is multiplied by the shadow term. Point lights fade
// with the square of the remaining range, so halfway out a quarter is left. The smoothstep on the
// highlight keeps it off faces turned from the sun. vMirror starts from aPos, not from world, so
// uProjMatrix must contain the model transform.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uShadowMat;
uniform float uShadowNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
#ifdef MIRROR
uniform mat4 uProjMatrix;
out vec4 vMirror;
#endif
#if defined(VERTEX_LIGHT) && defined(LIT)
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uGloss;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec4 uColor;
uniform vec3 uEmission;
// Lit per vertex, everything that does not change across a face is worked out here: the colour times the
// light that shadows do not take away (plus the emission), the colour times the sun's light (plus the
// highlight), unless a texture or a reflection comes between them. A software rasteriser pays for every
// value a fragment reads and every operation on it.
out vec4 vLitAmbient;  // rgb, and the colour's alpha
out vec3 vLitDirect;
#if defined(TEXTURE) || defined(MIRROR) || defined(CUBE)
#define LIGHT_APART  // the texture or the reflection comes between the light and the highlight
out vec3 vSpecular;
#endif
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vColor = aColor;
    vUv = aUv;
#if defined(VERTEX_LIGHT) && defined(LIT)
    vec3 toCamera = uCameraPos - world.xyz;
    // The side the camera sees (the whole face agrees when its normal is flat).
    vec3 n = dot(vNormal, toCamera) < 0.0 ? -vNormal : vNormal;
    float ndl = dot(n, uToLight);
    vec3 h = normalize(uToLight + normalize(toCamera));
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uSpecular * smoothstep(0.0, 0.2, ndl);
    vec3 vAmbient = uAmbient * (0.85 + 0.15 * n.y);
#ifdef POINTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - world.xyz;
        float len = length(d);
        float att = clamp(1.0 - len / uPointPos[i].w, 0.0, 1.0);
        vAmbient += uPointColor[i] * max(dot(n, d / max(len, 1e-4)), 0.0) * att * att;
    }
#endif
    vec4 tint = aColor * uColor;
    vec3 direct = uLightColor * max(ndl, 0.0);
    vec3 specular = uLightColor * highlight;
#ifdef LIGHT_APART
    vLitAmbient = vec4(tint.rgb * vAmbient, tint.a);
    vLitDirect = tint.rgb * direct;
    vSpecular = specular;
#else
    vLitAmbient = vec4(tint.rgb * vAmbient + uEmission, tint.a);
    vLitDirect = tint.rgb * direct + specular;
#endif
#endif
    // Offsetting along the normal keeps lit faces free of shadow acne without detaching contact shadows.
    vShadow = uShadowMat * vec4(world.xyz + vNormal * uShadowNormalBias, 1.0);
#ifdef MIRROR
    vMirror = uProjMatrix * vec4(aPos, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Finishes the pixel in a fixed order: light, mirror, cube reflection, emission, fog. Emission is
// thus neither tinted nor reflected over, but fog covers it; the plain per-vertex route already
// has it in vLitAmbient, hence the #if around that line. ShadowTerm returns 1 for lit and fades
// out over the last fifth of the distance, from 56 to 70 when that is 70. It expects uShadowMat to
// give 0..1 coordinates and a depth texture without comparison mode, as it compares by hand. With
// fog from 100 to 300, a distance of 200 is half fog.
const char* const kLitFragment = R"(#version 330 core
// Variants: LIT, SHADOWS, TEXTURE, POINTS, FOG (a software rasteriser runs both sides of a branch, so
// features a draw does not use are compiled out rather than switched off).
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uGloss;
uniform sampler2D uShadowMap;
uniform float uShadowSize;
uniform float uShadowDistance;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // xyz, range
uniform vec3 uPointColor[4];
#if defined(VERTEX_LIGHT) && defined(LIT)
in vec4 vLitAmbient;
in vec3 vLitDirect;
#if defined(TEXTURE) || defined(MIRROR) || defined(CUBE)
#define LIGHT_APART
in vec3 vSpecular;
#endif
#endif
#ifdef MIRROR
in vec4 vMirror;
uniform sampler2D uReflectionTex;
uniform float uReflectivity;
#endif
#ifdef CUBE
uniform samplerCube uCube;
uniform float uCubeStrength;
#endif
out vec4 fragColor;

#ifdef SHADOWS
float ShadowTerm(float distanceFade) {
    vec3 p = vShadow.xyz / vShadow.w;
    ivec2 hi = ivec2(uShadowSize) - 1;
#ifdef HARD_SHADOWS
    // One comparison, its place moved by half a texel either way on alternate pixels of a checkerboard:
    // the stair-steps of the map's texels break up into a fine checker along the edge, which the
    // edge-smoothing pass (it blends each pixel with its four neighbours, all of the other phase) turns
    // into a soft edge.
    ivec2 px = ivec2(gl_FragCoord.xy);
    vec2 jitter = vec2(float((px.x + px.y) & 1) - 0.5);
    float s = step(p.z, texelFetch(uShadowMap, clamp(ivec2(p.xy * uShadowSize + jitter), ivec2(0), hi), 0).r);
#else
    // Bilinear-weighted 2x2 comparisons from plain fetches: a soft edge one texel wide. (Software
    // rasterisers fetch far faster than they filter depth comparisons.)
    vec2 texel = p.xy * uShadowSize - 0.5;
    ivec2 i = ivec2(floor(texel));
    vec2 f = fract(texel);
    float s00 = step(p.z, texelFetch(uShadowMap, clamp(i, ivec2(0), hi), 0).r);
    float s10 = step(p.z, texelFetch(uShadowMap, clamp(i + ivec2(1, 0), ivec2(0), hi), 0).r);
    float s01 = step(p.z, texelFetch(uShadowMap, clamp(i + ivec2(0, 1), ivec2(0), hi), 0).r);
    float s11 = step(p.z, texelFetch(uShadowMap, clamp(i + ivec2(1, 1), ivec2(0), hi), 0).r);
    float s = mix(mix(s00, s10, f.x), mix(s01, s11, f.x), f.y);
#endif
    // Outside the map, and towards the end of the shadow distance: lit.
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    float fade = max(distanceFade, 1.0 - inside.x * inside.y);
    return mix(s, 1.0, max(fade, step(1.0, p.z)));
}
#endif

void main() {
#if defined(VERTEX_LIGHT) && defined(LIT)
    // The distance along the view (exact at every pixel, and free: every view is a perspective one);
    // fog and the shadow's fade go by it.
    float dist = 1.0 / gl_FragCoord.w;
#ifdef SHADOWS
    float shadow = ShadowTerm(smoothstep(uShadowDistance * 0.8, uShadowDistance, dist));
#else
    float shadow = 1.0;
#endif
#ifdef LIGHT_APART
#ifdef TEXTURE
    vec4 tex = texture(uMainTex, vUv * uMainTexST.xy + uMainTexST.zw);
#else
    vec4 tex = vec4(1.0);
#endif
    vec3 col = tex.rgb * (vLitAmbient.rgb + vLitDirect * shadow) + vSpecular * shadow;
    float alpha = vLitAmbient.a * tex.a;
#else
    vec3 col = vLitAmbient.rgb + vLitDirect * shadow;
    float alpha = vLitAmbient.a;
#endif
#else
    vec4 base = vColor * uColor;
#ifdef TEXTURE
    base *= texture(uMainTex, vUv * uMainTexST.xy + uMainTexST.zw);
#endif
    vec3 col = base.rgb;
    float alpha = base.a;
    float dist = length(uCameraPos - vWorld);
#endif
#if defined(VERTEX_LIGHT) && defined(LIT)
#elif defined(LIT)
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float ndl = dot(n, uToLight);
#ifdef SHADOWS
    float shadow = ShadowTerm(smoothstep(uShadowDistance * 0.8, uShadowDistance, dist));
#else
    float shadow = 1.0;
#endif
    vec3 v = (uCameraPos - vWorld) / max(dist, 1e-4);
    vec3 h = normalize(uToLight + v);
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uSpecular * smoothstep(0.0, 0.2, ndl);
    // Light from the sky above is a little stronger than the bounce from below.
    vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * max(ndl, 0.0) * shadow;
#ifdef POINTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float len = length(d);
        float att = clamp(1.0 - len / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, d / max(len, 1e-4)), 0.0) * att * att;
    }
#endif
    col = col * light + uLightColor * highlight * shadow;
#endif
#ifdef MIRROR
    col = mix(col, textureProj(uReflectionTex, vMirror).rgb, uReflectivity);
#endif
#ifdef CUBE
    {
        vec3 cn = normalize(gl_FrontFacing ? vNormal : -vNormal);
        vec3 cv = (uCameraPos - vWorld) / max(dist, 1e-4);
        // Stronger at grazing angles, as paint under a clear coat.
        float f = 1.0 - max(dot(cn, cv), 0.0);
        col = mix(col, texture(uCube, reflect(-cv, cn)).rgb, uCubeStrength * (0.3 + 0.7 * f * f * f));
    }
#endif
#if !defined(VERTEX_LIGHT) || !defined(LIT) || defined(LIGHT_APART)
    col += uEmission;
#endif
#ifdef FOG
    float f = clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    col = mix(uFogColor, col, f);
#endif
    fragColor = vec4(col, alpha);
}
)";

// Only the position is read, at the same location as in kLitVertex, so the same vertex buffers
// serve both. The matrix product is also grouped as there.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and there is no colour output to
// fill.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// One oversized triangle made from the vertex number alone. Vertices 0, 1 and 2 give p (0,0),
// (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3), so the screen is covered without a
// diagonal seam and vUv runs 0..1 across it. Draw three vertices; no attributes are needed, but
// the core profile still wants a vertex array bound.
const char* const kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Keeps the picture's alpha, so blending can still use it, unlike kUpscaleFragment.
const char* const kPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// The stretching is left to the texture's own filter. Alpha is set to 1 because kLitFragment
// stores the material's alpha in its output, which must not reach the result.
const char* const kUpscaleFragment = R"(#version 330 core
uniform sampler2D uScene;
in vec2 vUv;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// The same triangle as kFullScreenVertex, here straight in -1..1. With z equal to w it lies at
// depth 1, so a depth test against a buffer cleared to 1 has to let equal values pass. The matrix
// must leave out the camera's position, or vRay would hold a point rather than a direction. The
// bake reads only vNdc, so its result does not depend on the matrix.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;  // drawing: of the camera's rotation only
out vec2 vNdc;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // At the far plane the inverse projection's w is the same everywhere, so the ray is linear across the
    // screen and can be interpolated (normalised per pixel).
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = w.xyz * sign(w.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Computes one cube map face per draw, layering gradient, stars, clouds and exposure in that
// order, so clouds hide stars. Only type 0 is treated apart: it mixes its horizon from uTop and
// ignores uHorizon and uExponent. The ground colour is reached at y -0.25. Stars and clouds exist
// above the horizon and fade in up to y 0.2; with uStars 1, cells whose hash exceeds 0.88 hold a
// star. Adding 0.12 to y keeps the cloud plane finite at the horizon. Fbm divides by 0.9375, the
// sum of its four weights, to return to 0..1.
const char* const kSkyBakeFragment = R"(#version 330 core
in vec2 vNdc;
uniform int uFace;          // cube map face 0..5 (+X -X +Y -Y +Z -Z)
uniform int uType;          // 0 procedural, 1 gradient, 2 sunset, 3 night
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExposure;
uniform float uExponent;
uniform float uCloudCover;
uniform vec3 uCloudColor;
uniform float uStars;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash2(i), Hash2(i + vec2(1, 0)), u.x), mix(Hash2(i + vec2(0, 1)), Hash2(i + vec2(1, 1)), u.x), u.y);
}
float Fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v / 0.9375;
}

vec3 Gradient(float y, vec3 top, vec3 horizon, vec3 bottom, float exponent) {
    if (y >= 0.0) return mix(horizon, top, pow(y, exponent));
    return mix(horizon, bottom, pow(min(-y * 4.0, 1.0), 0.6));
}

// The direction a texel of a cube map face stands for (the GL cube map conventions).
vec3 FaceDirection(int face, vec2 p) {
    if (face == 0) return vec3(1.0, -p.y, -p.x);
    if (face == 1) return vec3(-1.0, -p.y, p.x);
    if (face == 2) return vec3(p.x, 1.0, p.y);
    if (face == 3) return vec3(p.x, -1.0, -p.y);
    if (face == 4) return vec3(p.x, -p.y, 1.0);
    return vec3(-p.x, -p.y, -1.0);
}

void main() {
    vec3 dir = normalize(FaceDirection(uFace, vNdc));
    float y = dir.y;
    vec3 col;
    if (uType == 0) {
        col = Gradient(y, uTop, mix(uTop, vec3(0.92, 0.95, 1.0), 0.6), uBottom, 0.5);
    } else {
        col = Gradient(y, uTop, uHorizon, uBottom, uExponent);
    }
    if (uStars > 0.0 && y > 0.0) {
        vec3 p = dir * 180.0;
        vec3 cell = floor(p);
        float h = Hash(cell);
        if (h > 1.0 - 0.12 * uStars) {
            vec3 star = cell + vec3(Hash(cell + 3.1), Hash(cell + 7.7), Hash(cell + 1.3));
            col += vec3(0.9, 0.93, 1.0) * smoothstep(0.3, 0.0, length(p - star)) * smoothstep(0.0, 0.2, y);
        }
    }
    if (uCloudCover > 0.0 && y > 0.0) {
        vec2 uv = dir.xz / (y + 0.12) * 1.2;
        float n = Fbm(uv);
        float cover = smoothstep(1.0 - uCloudCover, 1.15 - uCloudCover * 0.6, n) * smoothstep(0.0, 0.2, y);
        col = mix(col, uCloudColor, cover * 0.9);
    }
    fragColor = vec4(col * uExposure, 1.0);
}
)";

// Only the cube map lookup uses the turned direction; sun, glow and fog use the world one, so
// turning the sky does not move the sun. A cosine grows towards the disc's centre, so uSunDisc
// holds the outer edge first, as smoothstep needs its lower bound first. The 1e-8 avoids a
// division by zero when looking straight up or down. Fog is mixed in last and so covers a low sun
// as well: fully at the horizon when uFogHorizon is 1, and not at all from a height of 0.14.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform samplerCube uSky;
uniform vec2 uRotation;     // cos and sin of the turn about the vertical axis
uniform vec3 uSunDir;       // towards the sun (or moon), world space, normalised
uniform vec2 uSunSide;      // the sun's direction across the ground, normalised
uniform vec2 uSunDisc;      // cos of the disc's outer and inner radius
uniform float uSunLow;      // 1 when the sun is at the horizon, 0 from 0.4 up
uniform vec3 uDiscColor;
uniform float uDiscMix;     // 1: the disc covers the sky (a moon), 0: no disc
uniform vec3 uGlowColor;
uniform vec3 uGlow;         // strength of the tight glow, its exponent, strength of the wide glow
uniform vec3 uWarm;         // colour added along the horizon on the sun's side when the sun is low
uniform vec3 uFogColor;
uniform float uFogHorizon;
out vec4 fragColor;

void main() {
    vec3 world = normalize(vRay);
    vec3 dir = vec3(uRotation.x * world.x - uRotation.y * world.z, world.y,
                    uRotation.y * world.x + uRotation.x * world.z);
    vec3 col = texture(uSky, dir).rgb;
    float cosSun = max(dot(world, uSunDir), 0.0);
    // Powers by multiplication where the exponent is fixed (a software rasteriser pays for every pow).
    float side = max(dot(world.xz, uSunSide) * inversesqrt(dot(world.xz, world.xz) + 1e-8), 0.0);
    col += uWarm * (uSunLow * side * side * side * (1.0 - smoothstep(0.0, 0.35, abs(world.y))));
    float c2 = cosSun * cosSun;
    col += uGlowColor * (uGlow.x * pow(cosSun, uGlow.y) + uGlow.z * c2 * c2 * c2);
    float disc = smoothstep(uSunDisc.x, uSunDisc.y, cosSun);
    col = mix(col, uDiscColor, disc * uDiscMix);
    // A band of fog colour where distant geometry fades out, so the track meets the horizon smoothly.
    col = mix(col, uFogColor, uFogHorizon * (1.0 - smoothstep(0.0, 0.14, abs(world.y))));
    fragColor = vec4(col, 1.0);
}
)";

// The vertices are directions around the viewer, so the matrix must leave out the camera's
// position or the dome would slide as the camera moves. Writing w into z gives depth 1 after the
// division, with the same need for a depth test that lets equal values pass as in kSkyVertex.
const char* const kSkyDomeVertex = R"(#version 330 core
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;  // of the camera's rotation only
uniform mat3 uTurn;      // the stars' turn with the sky
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 p = uViewProj * vec4(uTurn * aDir, 1.0);
    gl_Position = p.xyww;  // on the far plane
}
)";

// The colours arrive finished from the vertices, so a pixel costs one interpolation and no texture
// read. Detail finer than the dome's mesh cannot show.
const char* const kSkyDomeFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace ht::frontend::shaders
