#pragma once
// A texture that scrolls across its object (the stripes round the derby arenas' hazards): every physics
// step the main texture's offset is the time since start times the speeds. DoActivateTrigger stops or
// restarts it.

#include "engine/core/Component.h"

namespace game {

class textureMoving : public ht::Component {
    HT_COMPONENT(textureMoving)
  public:
    float horizontalScrollSpeed = 0.25f;
    float verticalScrollSpeed = 0.25f;
    bool scroll = true;

    void DoActivateTrigger() { scroll = !scroll; }
    static void Describe(ht::TypeBuilder<textureMoving>& t);

  protected:
    void FixedUpdate() override;
};

}  // namespace game
