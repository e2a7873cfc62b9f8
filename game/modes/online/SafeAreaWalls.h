#pragma once
// The safe area of the online match: a box of see-through striped walls round the arena whose trigger
// volume, tagged "WallDestroy", is where a car takes no outside-area damage. Once the match's clock reaches
// the warning time it shrinks across the ground to nothing over that many seconds and then goes.

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>

namespace game {

class SafeAreaWalls : public ht::Component {
    HT_COMPONENT(SafeAreaWalls)
  public:
    std::shared_ptr<ht::Material> m_material;
    ht::Vec3 scaleStart{1.f};
    float currentOffset = 0;
    float shrinkSeconds = 0;  // the game manager's warning time when 0

    void CallStart();
    bool shrinking() const { return shrinking_; }
    static void Describe(ht::TypeBuilder<SafeAreaWalls>& t);

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool shrinking_ = false;
    double startedAt_ = 0;
};

// The safe area's object "boxWarning", hidden, `half` metres from the middle to each wall and `height` tall.
ht::GameObject& BuildSafeArea(ht::World& w, float half, float height);

}  // namespace game
