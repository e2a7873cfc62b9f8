#pragma once
// The whole game in this process, shown through the real front end at a chosen window size: a scene
// started as the player would reach it, frames run at a fixed step, objects found by name, and what a
// player can press on screen.

#include "FrontendTestUtil.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ht::frontend::test {

struct GameRun {
    std::unique_ptr<game::Game> game;
    std::unique_ptr<Frontend> fe;
    World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fe->Frame(1 / 60.f);
    }
    GameObject* Find(const std::string& name) { return world().Find(name); }
    bool Shown(const std::string& name) {
        GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }
    // Runs frames until `ready` holds, at most `limit`; whether it came to hold.
    bool RunUntil(const std::function<bool()>& ready, int limit = 600) {
        for (int i = 0; i < limit && !ready(); ++i)
            Frames(1);
        return ready();
    }
};

struct Launch {
    std::string scene = "Game";  // a mode scene started as from the menu; "MainMenu" for the menu
    int level = 1, car = 17;
    int width = 1280, height = 720;
    std::string ads = "instant";  // the banner shows in the levels
    bool tutorialSeen = true;
    bool fromSplash = false;  // Start("0") instead of a direct start: the splash first
};

inline GameRun StartGame(const std::string& name, const Launch& l) {
    GameRun run;
    game::LaunchOptions o;
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    if (l.tutorialSeen) prefs->SetInt("tutoshow", 1);
    o.prefs = prefs;
    o.adsMode = l.ads;
    run.game = std::make_unique<game::Game>(std::move(o));
    EXPECT_TRUE(l.fromSplash ? run.game->Start("0") : run.game->StartDirect(l.scene, l.level, l.car));
    FrontendOptions fo = TestOptions(name);
    fo.width = l.width;
    fo.height = l.height;
    run.fe = Frontend::Create(run.world(), fo);
    EXPECT_TRUE(run.fe);
    return run;
}

inline void Click(Vec2 at) {
    PushMouse(SDL_MOUSEMOTION, at);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
}

inline bool Pressable(const GameObject& o) {
    auto on = [](const Component* c) { return c && c->enabled(); };
    return on(o.GetComponent<Button>()) || on(o.GetComponent<HoldButton>()) ||
           on(o.GetComponent<SteeringWheel>());
}

inline bool Overlap(const Rect& a, const Rect& b, float margin = 0.5f) {
    return a.min.x + margin < b.max.x && b.min.x + margin < a.max.x && a.min.y + margin < b.max.y &&
           b.min.y + margin < a.max.y;
}

inline bool Within(const GameObject& o, const GameObject& ancestor) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// A pressable control on screen, with its rectangle in window coordinates.
struct Control {
    GameObject* object;
    Rect rect;
    bool reachable;  // a press at its centre lands on it (not on a panel drawn over it)
};

// The scene's pressable controls on screen; the device's own advert cards are left out (they may cover
// everything).
inline std::vector<Control> ControlsOnScreen(GameRun& run) {
    std::vector<Control> out;
    run.world().ForEachObject([&](GameObject& o) {
        Canvas* canvas = ui::CanvasOf(o);
        if (!o.activeInHierarchy() || !Pressable(o) || !canvas ||
            canvas->gameObject().name == "DeviceOverlay")
            return;
        auto r = run.fe->WindowRectOf(o);
        if (!r || r->size().x < 1 || r->size().y < 1) return;
        GameObject* hit = run.fe->ObjectAt(r->center());
        out.push_back({&o, *r, hit && Within(*hit, o)});
    });
    return out;
}

}  // namespace ht::frontend::test
