#pragma once
// A trigger volume along a track that changes the driving camera's distance or height when the player's car
// drives in; the change stays until another zone or the camera-angle button changes it.

#include "engine/core/Component.h"

namespace game {

class CameraAngleChange : public ht::Component {
    HT_COMPONENT(CameraAngleChange)
  public:
    float camDistance = 8;
    float camAngle = 4;  // the camera's height
    bool changeDistance = false;
    bool changeHeight = false;

    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<CameraAngleChange>& t) {
        t.Field("camDistance", &CameraAngleChange::camDistance)
            .Field("camAngle", &CameraAngleChange::camAngle)
            .Field("changeDistance", &CameraAngleChange::changeDistance)
            .Field("changeHeight", &CameraAngleChange::changeHeight);
    }
};

}  // namespace game
