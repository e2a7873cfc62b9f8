#pragma once
// The sky popup: every sky from index 2 on is opened by one reward video and then stays open ("Skybox" + n);
// skies 0 and 1 are always there.

#include "engine/core/Component.h"

#include <vector>

namespace game {

class PopSkybox : public ht::Component {
    HT_COMPONENT(PopSkybox)
  public:
    static PopSkybox* instance;

    // One entry per sky index, parallel to the hub's Skyboxes.
    std::vector<ht::GameObject*> btnAds;
    std::vector<ht::GameObject*> imgClaim;
    std::vector<ht::GameObject*> imgSkyboxClaim;

    void CallStart();
    void CheckBtn();
    void WatchAdsGetSkybox(int number);
    void WatchAdsGetSkyboxSuccess(int number);

    static void Describe(ht::TypeBuilder<PopSkybox>& t);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    int SkyCount() const;
};

}  // namespace game
