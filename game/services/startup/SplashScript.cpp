#include "game/services/startup/SplashScript.h"

#include "engine/core/World.h"

namespace game {

void SplashScript::Describe(ht::TypeBuilder<SplashScript>& t) {
    t.Field("menuDelay", &SplashScript::menuDelay)
        .Property("menuRequested", [](const SplashScript& s) { return ht::Value(s.menuRequested_); })
        .Op("MenuLoadCall", &SplashScript::MenuLoadCall);
}

ht::Coroutine SplashScript::StartIndicator() {
    // The large spinner, started at once; the device shows it from the next frame.
    world().device().activityIndicatorShown = true;
    co_await ht::NextFrame();
}

void SplashScript::Awake() {
    StartCoroutine(StartIndicator());
}

void SplashScript::Start() {
    world().device().activityIndicatorShown = true;
    Invoke("MenuLoadCall", menuDelay);
}

// The menu stops the spinner when it has set itself up.
void SplashScript::MenuLoadCall() {
    GoToMenu(true);
}

void SplashScript::GoToMenu(bool async) {
    if (menuRequested_) return;
    menuRequested_ = true;
    CancelInvoke("MenuLoadCall");
    if (async)
        world().LoadSceneAsync("1");
    else
        world().LoadScene(1);
}

}  // namespace game
