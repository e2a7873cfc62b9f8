/*
 * Asks a hidden camera for cube faces seen from this object's place and points the object's
 * material at the result. Start and LateUpdate choose the faces as a bit mask, and UpdateCubemap
 * creates the camera and the target's name on first use, then refreshes the request. OnDisable
 * undoes both, so a later request starts afresh.
 */
#include "game/effects/RealtimeCubemap.h"

#include "engine/core/World.h"

#include <bit>

namespace game {

void RealtimeCubemap::Describe(ht::TypeBuilder<RealtimeCubemap>& t) {
    t.Field("cubemapSize", &RealtimeCubemap::cubemapSize)
        .Field("oneFacePerFrame", &RealtimeCubemap::oneFacePerFrame)
        .Field("render", &RealtimeCubemap::render)
        .Field("cam", &RealtimeCubemap::cam)
        .Field("rtex", &RealtimeCubemap::rtex)
        .Field("faceMask", &RealtimeCubemap::faceMask)
        .Field("minQuality", &RealtimeCubemap::minQuality)
        .Field("nearClip", &RealtimeCubemap::nearClip);
}

void RealtimeCubemap::Start() {
    if (world().device().qualityLevel < minQuality) {
        SetEnabled(false);
        return;
    }
    UpdateCubemap(63);
}

void RealtimeCubemap::LateUpdate() {
    // Frame 8 gives 8 % 6 = 2, so the mask is 1 << 2 = 4: face 2 alone. Six frames in a row cover
    // the whole cube.
    if (oneFacePerFrame)
        UpdateCubemap(1 << static_cast<int>(world().time().frameCount % 6));
    else
        UpdateCubemap(63);
}

void RealtimeCubemap::UpdateCubemap(int mask) {
    if (!cam) {
        cam = &world().CreateObject("CubemapCamera");
        auto& c = cam->AddComponent<ht::Camera>();
        c.farClip = 100;
        c.SetEnabled(false);  // it draws only when asked
        cam->transform().localRotation = ht::Quat(1, 0, 0, 0);
    }
    auto& c = *cam->GetComponent<ht::Camera>();
    // The instance id in the name keeps two objects from sharing one target.
    if (rtex.empty()) {
        rtex = "__RealtimeCubemap" + std::to_string(gameObject().instanceId());
        if (auto* r = gameObject().GetComponent<ht::MeshRenderer>(); r && r->material()) {
            r->material()->SetFloat("_CubeSize", static_cast<float>(cubemapSize));
            r->material()->SetTarget("_Cube", rtex);
        }
        c.targetTexture = rtex;
    }
    c.targetCube = true;
    c.targetSize = cubemapSize;
    c.cullingMask = render;
    c.nearClip = nearClip;
    // Asked twice in a frame (the first frame's Start, then its LateUpdate): the faces add up.
    const long long frame = world().time().frameCount;
    // 63 from Start and then 4 in the same frame stay 63; on a later frame the new mask replaces
    // the old one.
    c.faceMask = c.renderFrame == frame ? (c.faceMask | mask) : mask;
    c.renderFrame = frame;
    cam->transform().SetPosition(transform().position());
    faceMask = c.faceMask;
    facesAsked += std::popcount(static_cast<unsigned>(mask));
}

void RealtimeCubemap::OnDisable() {
    if (cam && !cam->destroyed()) world().Destroy(*cam);
    cam = nullptr;
    if (auto* r = gameObject().GetComponent<ht::MeshRenderer>(); r && r->material() && !rtex.empty())
        r->material()->SetTarget("_Cube", "");
    // An empty name makes the next UpdateCubemap set up the material and the new camera's target
    // again; left filled, that camera would get no target.
    rtex.clear();
    faceMask = 0;
}

}  // namespace game
