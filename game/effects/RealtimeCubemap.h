#pragma once
// A live cube map of the surroundings for shiny paint: a hidden camera at the object renders the six faces
// into a cube texture that the object's material reads as "_Cube". All six faces are asked for on the first
// frame; after that every frame asks for all six, or for one face in turn (frame number mod 6) when
// `oneFacePerFrame` is set. The camera carries the faces asked for (`faceMask`, bit n = face n) and the
// frame they are for; the front end draws them. Below `minQuality` (the device's quality level, which the
// front end sets from its own quality) the component switches itself off: the paint keeps its plain look.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <string>

namespace game {

class RealtimeCubemap : public ht::Component {
    HT_COMPONENT(RealtimeCubemap)
  public:
    int cubemapSize = 128;
    bool oneFacePerFrame = false;
    int render = -1;  // layers the cube camera draws
    ht::GameObject* cam = nullptr;
    std::string rtex;  // the cube render target's name, set on the material as "_Cube"
    int minQuality = 3;
    // Scene-set: the cube camera's near clip, past the object's own body (a car's wheels would fill the
    // lower faces).
    float nearClip = 0.3f;
    int faceMask = 0;  // the faces to draw this frame
    long long facesAsked = 0;

    static void Describe(ht::TypeBuilder<RealtimeCubemap>& t);

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void UpdateCubemap(int mask);
};

}  // namespace game
