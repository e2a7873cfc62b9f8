#pragma once
// GLSL sources of the renderer's programs (OpenGL 3.3 core).

#include <string>

namespace ht::frontend::shaders {

// Lit meshes: vertex colour x material colour x optional texture, one directional light with a PCF shadow
// map, up to four point lights, soft specular, distance fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Procedural skies: baked into a cube map when their material changes (gradient, clouds, stars), then
// drawn on a full-screen triangle at the far plane with the sun, its glow and the fog band added.
extern const char* const kSkyVertex;
extern const char* const kSkyBakeFragment;
extern const char* const kSkyFragment;
// One triangle that covers the screen, with texture coordinates 0..1 over it (draw 3 vertices, no buffers).
extern const char* const kFullScreenVertex;
// The scene drawn below the window's resolution, stretched over it (bilinear) on the full-screen triangle:
// on a software rasteriser several times cheaper than a filtered framebuffer blit.
extern const char* const kUpscaleFragment;
// A picture's texel as it is at `vUv` (sampler uPicture). A pass-through fragment like this is what lets
// llvmpipe copy or stretch a picture on its 8-bit path (assembling the colour from its channels does not,
// and on Mesa 22.3 swaps red and blue there).
extern const char* const kPictureFragment;
// The per-vertex sky: directions with colours (premultiplied where blended), at the far plane.
extern const char* const kSkyDomeVertex;
extern const char* const kSkyDomeFragment;

constexpr int kMaxPointLights = 4;

// Feature bits of the lit program's variants.
enum LitFeature : unsigned {
    kLit = 1,
    kShadows = 2,
    kTexture = 4,
    kPoints = 8,
    kFog = 16,
    // Lighting per vertex (the pixel only applies the shadow): exact for the flat faces of low-poly meshes
    // but for the highlight and point lights, and far cheaper on a software rasteriser.
    kVertexLight = 32,
    // One shadow-map comparison per pixel instead of four.
    kHardShadows = 64,
    // A planar reflection ("_ReflectionTex") looked up where "_ProjMatrix" projects the vertex.
    kMirror = 128,
    // The surroundings in a cube map ("_Cube") along the reflected view.
    kCube = 256,
    kLitVariants = 512
};
// The source with "#define NAME" lines for the bits set, after its #version line.
std::string WithFeatures(const char* source, unsigned features);

}  // namespace ht::frontend::shaders
