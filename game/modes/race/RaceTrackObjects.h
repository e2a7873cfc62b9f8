#pragma once
// The objects on a race course that report to the race controller: the finish volume that ranks crossings
// (FinishLine), and the volume that rides on an opponent and turns it see-through while the player's car is
// close (OpponentFollow).

#include "engine/core/Component.h"
#include "engine/render/Render.h"

#include <memory>
#include <vector>

namespace game {

class RaceModeIGM;

class FinishLine : public ht::Component {
    HT_COMPONENT(FinishLine)
  public:
    RaceModeIGM* GameMAnager = nullptr;
    int position = 0;  // opponents that have crossed so far

    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<FinishLine>& t);

  protected:
    void Start() override;

  private:
    // A car that touches the volume again (its second collider, a bounce) crosses only once.
    std::vector<ht::GameObject*> crossed_;
};

class OpponentFollow : public ht::Component {
    HT_COMPONENT(OpponentFollow)
  public:
    static constexpr const char* kSeeThrough = "Transparent/Bumped Specular";
    static constexpr const char* kSolid = "Reflective/Bumped Specular";

    ht::Transform* target = nullptr;
    std::vector<std::shared_ptr<ht::Material>> opponentMaterial;

    void FindTarget();
    void OnTriggerEnter(ht::GameObject& other) override;
    void OnTriggerExit(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<OpponentFollow>& t);

  protected:
    void Start() override;
    void Update() override;

  private:
    void SetShader(const char* shader);
};

}  // namespace game
