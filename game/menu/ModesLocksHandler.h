#pragma once
// The padlocks over the derby and racing modes and their trial-play buttons, from the stored mode-unlock
// stage ("modelocks": 0 only stunts, 1 derby open, 2 racing open as well). Index 1 is the derby, 2 racing.

#include "engine/core/Component.h"

#include <vector>

namespace game {

class ModesLocksHandler : public ht::Component {
    HT_COMPONENT(ModesLocksHandler)
  public:
    static ModesLocksHandler* instance;

    std::vector<ht::GameObject*> modeLocks;
    std::vector<ht::GameObject*> btnTrial;

    void checkModesLocks();
    static void Describe(ht::TypeBuilder<ModesLocksHandler>& t);

  protected:
    void Awake() override;
    void Start() override { checkModesLocks(); }
    void OnDestroy() override;
};

}  // namespace game
