#include "game/services/startup/SplashScript.h"

#include "engine/core/World.h"

namespace game {

void SplashScript::Start() {
    world().device().activityIndicatorShown = true;
    Invoke("MenuLoadCall", 1.0);
}

void SplashScript::MenuLoadCall() {
    world().device().activityIndicatorShown = false;
    world().LoadSceneAsync("1");
}

}  // namespace game
