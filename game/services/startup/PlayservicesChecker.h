#pragma once
// PlayservicesChecker: switches the ad policy on only on a device with the store app. Without it the ad
// policy object stays inactive: no adverts and no reminders (the SDK is still started by the splash).

#include "engine/core/Component.h"

#include <string>

namespace game {

class PlayservicesChecker : public ht::Component {
    HT_COMPONENT(PlayservicesChecker)
  public:
    static constexpr const char* kStoreApp = "com.android.vending";

    ht::GameObject* AdsManagerGO = nullptr;
    bool serviceavlbl = false;

    // Asks the device for the launch intent of the package; any failure counts as not installed.
    static bool IsAppInstalled(const std::string& bundleID);

    static void Describe(ht::TypeBuilder<PlayservicesChecker>& t);

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
