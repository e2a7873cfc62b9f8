#pragma once
// The directional light's shadow map: an orthographic view fitted around the part of the camera's view
// nearest to it (out to `distance`), snapped to whole texels so edges do not crawl as the camera moves.

#include "engine/core/Math.h"
#include "frontend/RenderTarget.h"

namespace ht::frontend {

struct ShadowFit {
    Mat4 viewProj{1.f};    // world to the light's clip space
    Mat4 lookup{1.f};      // world to shadow-map texture space (0..1, depth included)
    float texelWorld = 0;  // one texel's size in metres
    // The map covers the cube of half-size `radius` round `center`, its faces square to the light (casters
    // towards the light besides).
    Vec3 center{0.f};
    float radius = 0;
    Vec3 toLight{0, 1, 0};
    // True when this fit's cube holds all of `wanted`'s sphere under the same light: the map drawn for this
    // fit also serves a view that wanted the other.
    bool Covers(const ShadowFit& wanted) const;
};

struct CameraSlice {
    Vec3 position{0.f};
    Vec3 forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
    float fovYDegrees = 60, aspect = 16.f / 9.f, nearClip = 0.3f;
};

class ShadowMap {
  public:
    bool Init(int size);
    bool ready() const { return target_.valid() && target_.kind() == RenderTarget::Kind::Depth; }
    int size() const { return target_.width(); }
    RenderTarget& target() { return target_; }

    // `toLight` points from the scene towards the light. Casters up to `casterReach` metres towards the light
    // from the fitted sphere still cast (elevated track above the car). `margin` metres are added round the
    // view's sphere, so that a map drawn once keeps covering the view while the camera moves that far.
    ShadowFit Fit(const CameraSlice& camera, Vec3 toLight, float distance, float casterReach = 250,
                  float margin = 0) const;

  private:
    RenderTarget target_;
};

}  // namespace ht::frontend
