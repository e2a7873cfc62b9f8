#pragma once
// A planar mirror (the garage's turntable): what stands above it shows reflected in it. Each frame, for the
// camera that draws the scene, a hidden reflection camera of its own is set to the viewing camera reflected
// through the mirror's plane (its up axis through its position, pushed by m_ClipPlaneOffset), with an
// oblique near plane at the mirror so nothing below it shows, and asked to draw into the shared reflection
// texture. The mirror's materials that have "_ReflectionTex" get the texture and "_ProjMatrix", which
// projects the mirror's vertices to where the viewing camera sees them, so the shader looks the reflection
// up there. The front end draws what this sets out.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <cstdint>
#include <map>
#include <string>

namespace game {

class MirrorReflection : public ht::Component {
    HT_COMPONENT(MirrorReflection)
  public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    int m_ReflectLayers = -1;  // every layer
    // Viewing camera's instance id to its reflection camera object.
    std::map<std::uint64_t, ht::GameObject*> m_ReflectionCameras;
    std::string m_ReflectionTexture;  // the render target's name; empty until made
    int m_OldReflectionTextureSize = 0;
    static bool s_InsideRendering;

    // The matrix that mirrors points through the plane (a, b, c, d): a x + b y + c z + d = 0.
    static ht::Mat4 CalculateReflectionMatrix(const ht::Vec4& plane);
    // The mirror plane in a camera's space (the camera's world-to-camera matrix), pushed by clipOffset along
    // the normal; sideSign flips it.
    static ht::Vec4 CameraSpacePlane(const ht::Mat4& worldToCamera, const ht::Vec3& pos,
                                     const ht::Vec3& normal, float sideSign, float clipOffset);
    // A projection whose near plane is the given camera-space plane (the reflected view stops at the mirror).
    static ht::Mat4 CalculateObliqueMatrix(const ht::Mat4& projection, const ht::Vec4& clipPlane);
    // A camera's world-to-camera matrix (looking down its -z axis) and projection for a picture of `aspect`.
    static ht::Mat4 WorldToCamera(const ht::Transform& camera);
    static ht::Mat4 Projection(const ht::Camera& camera, float aspect);
    // The mirror's clip plane in the world (the surface pushed out by m_ClipPlaneOffset).
    ht::Vec4 Plane() const;

    // Sets out the reflection for the viewing camera (what the front end then draws); done every frame
    // for the scene's main camera.
    void RenderFor(ht::Camera& viewing);

    static void Describe(ht::TypeBuilder<MirrorReflection>& t);

  protected:
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace game
