#pragma once
// A planar mirror (the garage floor): what stands above it shows reflected in it. The plane is the object's
// up axis through its position, pushed by m_ClipPlaneOffset; the reflection matrix and the oblique near plane
// that clips the reflected view at the mirror are worked out here for the viewing camera.
//
// This build draws the reflection as reflected stand-ins of the meshes above the mirror (each mirrored
// through the plane, culled the other way, dimmed), seen through the mirror's partly transparent surface; no
// render texture is needed for a flat floor under one car. The texture fields stay for a render-to-texture
// mirror.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <cstdint>
#include <map>
#include <memory>

namespace game {

class MirrorReflection : public ht::Component {
    HT_COMPONENT(MirrorReflection)
  public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    int m_ReflectLayers = -1;  // every layer
    int m_OldReflectionTextureSize = 0;
    static bool s_InsideRendering;
    // Only meshes this close to the mirror's centre (metres) are reflected.
    float reflectRadius = 8;
    // How bright the reflection is against what it reflects.
    float reflectivity = 0.65f;

    // The matrix that mirrors points through the plane (a, b, c, d): a x + b y + c z + d = 0.
    static ht::Mat4 CalculateReflectionMatrix(const ht::Vec4& plane);
    // The mirror plane in a camera's space (the camera's world-to-camera matrix), pushed by clipOffset along
    // the normal; sideSign flips it.
    static ht::Vec4 CameraSpacePlane(const ht::Mat4& worldToCamera, const ht::Vec3& pos,
                                     const ht::Vec3& normal, float sideSign, float clipOffset);
    // A projection whose near plane is the given camera-space plane (the reflected view stops at the mirror).
    static ht::Mat4 CalculateObliqueMatrix(const ht::Mat4& projection, const ht::Vec4& clipPlane);
    // The mirror's clip plane in the world (the surface pushed out by m_ClipPlaneOffset).
    ht::Vec4 Plane() const;
    int reflectedCount() const { return static_cast<int>(proxies_.size()); }

    static void Describe(ht::TypeBuilder<MirrorReflection>& t);

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Proxy {
        ht::GameObject* object = nullptr;
        std::shared_ptr<ht::Material> material;
        const ht::Material* source = nullptr;
    };
    std::map<std::uint64_t, Proxy> proxies_;  // by the reflected object's instance id
};

}  // namespace game
