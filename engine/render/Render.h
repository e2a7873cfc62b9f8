#pragma once
// What there is to draw: meshes with materials, cameras, lights, the sky and fog. Game code fills these plain
// descriptions; the front end reads them and never the other way round.

#include "engine/core/Component.h"
#include "engine/platform/Resources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ht {

// Triangle mesh in object space. Positions and normals per vertex; colours per vertex are optional.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    // Bumped when the data changes.
    int version = 0;

    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    // Flat normals from the triangles, for low-poly shading.
    void RecalculateNormals();
    // Appends another mesh transformed by m (for building one mesh out of parts).
    void Append(const Mesh& other, const Mat4& m, const Color* tint = nullptr);
};

// Shader name and named properties, as a material asset would hold them.
class Material {
  public:
    explicit Material(std::string shader = "Standard") : shader(std::move(shader)) {}
    std::string name;
    std::string shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vec2, std::less<>> textureOffsets;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> textures;
    std::map<std::string, Mat4, std::less<>> matrices;
    // Render targets sampled by name ("_ReflectionTex", "_Cube"): what a camera whose targetTexture is that
    // name drew.
    std::map<std::string, std::string, std::less<>> targets;

    float GetFloat(std::string_view key, float def = 0) const;
    void SetFloat(std::string_view key, float v) { floats.insert_or_assign(std::string(key), v); }
    Color GetColor(std::string_view key, Color def = Color::White()) const;
    void SetColor(std::string_view key, Color c) { colors.insert_or_assign(std::string(key), c); }
    Vec2 GetTextureOffset(std::string_view key) const;
    void SetTextureOffset(std::string_view key, Vec2 o) {
        textureOffsets.insert_or_assign(std::string(key), o);
    }
    bool HasProperty(std::string_view key) const;
    void SetMatrix(std::string_view key, const Mat4& m) { matrices.insert_or_assign(std::string(key), m); }
    // The identity when unset.
    Mat4 GetMatrix(std::string_view key) const;
    void SetTarget(std::string_view key, std::string target) {
        targets.insert_or_assign(std::string(key), std::move(target));
    }
    // Empty when unset.
    std::string GetTarget(std::string_view key) const;

    // The main colour ("_Color").
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
};

class MeshRenderer : public Component {
    HT_COMPONENT(MeshRenderer)
  public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    bool visible = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
};

class Camera : public Component {
    HT_COMPONENT(Camera)
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 2000;
    int depth = 0;  // the enabled camera with the highest depth draws the scene
    Color backgroundColor{0.45f, 0.65f, 0.9f, 1};
    // Draws into this named render target instead of the screen (mirrors, probes), when set.
    std::string targetTexture;
    int targetSize = 512;     // the target's side in pixels
    bool targetCube = false;  // the target is a cube map: the faces in faceMask (bit n = face n, in the
    int faceMask = 63;        // order +X -X +Y -Y +Z -Z) are drawn around the camera's position
    // A disabled camera with a target draws only on the frame it is asked for: renderFrame set to the
    // world's frame count.
    long long renderFrame = -1;
    // Layers drawn (bit n = layer n).
    int cullingMask = -1;
    // Matrices set by code (a reflected view) instead of those of the transform and the lens. The view
    // matrix looks down its -z axis, as OpenGL's do; the projection is OpenGL's (depth -1..1).
    bool customMatrices = false;
    Mat4 worldToCameraMatrix{1.f};
    Mat4 projectionMatrix{1.f};
    // Shadows and point lights while this camera draws.
    bool pixelLights = true;

    // The camera that draws the scene: the active, enabled one of highest depth that has no target texture.
    static Camera* Main(const World& world);
};

class Light : public Component {
    HT_COMPONENT(Light)
  public:
    enum class LightType { Directional, Point };
    LightType lightType = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    bool shadows = true;
};

// Scene-wide drawing settings.
struct RenderSettings {
    std::shared_ptr<Material> skybox;  // a "Skybox/..." material, rotated by its "_Rotation" (degrees)
    bool fog = true;
    Color fogColor{0.72f, 0.82f, 0.95f, 1};
    float fogStart = 150;
    float fogEnd = 900;
    Color ambientLight{0.45f, 0.48f, 0.55f, 1};
};

}  // namespace ht
