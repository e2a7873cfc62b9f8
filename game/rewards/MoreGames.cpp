/*
 * Connects the promotion buttons to store pages, which are opened through OpenAddress. Start adds
 * the click listeners, and PopMoreGame then hides its four panels; its three NextScene operations
 * hide them again. Both DisplayMoregame methods only log the address and leave the image alone.
 * itemMoreGame plays "idle" at once and "rung" a single time after a random delay.
 */
#include "game/rewards/MoreGames.h"

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/effects/UiAnimator.h"
#include "game/rewards/OutsideLinks.h"

namespace game {

PopMoreGame* PopMoreGame::instance = nullptr;

namespace {
void Opens(ht::World& w, ht::Button* b, const std::string& url) {
    if (!b) return;
    // The listener holds its own copy of the address but only a reference to the world, so the
    // world must outlive the button's listeners.
    b->AddListener([&w, url] { OpenAddress(w, url); });
    b->boundOperation = "OpenURL " + url;
}
void NoDownload(const std::string& url) {
    ht::Log::Info("More games: the picture '{}' is not downloaded; the panel keeps its own", url);
}
}  // namespace

void PopMoreGame::Describe(ht::TypeBuilder<PopMoreGame>& t) {
    t.Op("NextSceneMainMenu", &PopMoreGame::NextSceneMainMenu)
        .Op("NextSceneStart", &PopMoreGame::NextSceneStart)
        .Op("NextSceneSelectMode", &PopMoreGame::NextSceneSelectMode)
        .Op("OnClickMoregame", &PopMoreGame::OnClickMoregame);
}

void PopMoreGame::Awake() {
    if (!instance) instance = this;
}

void PopMoreGame::OnDestroy() {
    // Only the registered component clears the pointer; destroying a duplicate leaves the first
    // one reachable.
    if (instance == this) instance = nullptr;
}

void PopMoreGame::Start() {
    Opens(world(), btn_mg1, StorePage(links::kPromoted1));
    for (ht::Button* b : {btn_mg2, btn_mg3, btn_mg4})
        Opens(world(), b, StorePage(links::kPromoted2));
    HideAll();
}

void PopMoreGame::HideAll() {
    for (ht::GameObject* panel : {moreGame1, moreGame2, moreGame3, moreGame4})
        if (panel) panel->SetActive(false);
}

void PopMoreGame::NextSceneMainMenu() {
    HideAll();
}

void PopMoreGame::NextSceneStart() {
    HideAll();
}

void PopMoreGame::NextSceneSelectMode() {
    HideAll();
}

void PopMoreGame::OnClickMoregame(std::string url) {
    OpenAddress(world(), url);
}

void PopMoreGame::DisplayMoregame(std::string url, ht::Image*) {
    NoDownload(url);
}

void MoreGame::Describe(ht::TypeBuilder<MoreGame>& t) {
    t.Op("OnClickMoregame", &MoreGame::OnClickMoregame);
}

void MoreGame::Start() {
    Opens(world(), btn_mg, StorePage(links::kPromoted3));
}

void MoreGame::OnClickMoregame(std::string url) {
    OpenAddress(world(), url);
}

void MoreGame::DisplayMoregame(std::string url, ht::Image*) {
    NoDownload(url);
}

void itemMoreGame::Start() {
    if (!_ani) return;
    _ani->Play("idle");
    UiAnimator* ani = _ani;
    // The callback holds the bare animator pointer, which must still be valid when the delay of
    // 0.8 to 2.0 runs out.
    After(world().random().Range(0.8f, 2.0f), [ani] { ani->Play("rung"); });
}

}  // namespace game
