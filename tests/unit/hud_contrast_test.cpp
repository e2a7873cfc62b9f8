// Every label of the stunt HUD and its pause dialog reads (contrast 4.5:1 or more) against what is behind
// it, whatever the 3D scene shows there: its boxes are composed over white and over black.

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/core/Contrast.h"
#include "game/core/GameManager.h"
#include "game/modes/stunt/IngameManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The colour behind a text: the images of its object and its parents, laid over the scene's colour.
ht::Color Behind(const ht::GameObject& text, ht::Color scene) {
    std::vector<const ht::Image*> images;
    for (const ht::Transform* t = &text.transform(); t; t = t->parent())
        if (auto* img = t->gameObject().GetComponent<ht::Image>(); img && img->enabled())
            images.push_back(img);
    ht::Color c = scene;
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        c = Over((*it)->color, c);
    return c;
}

// Checks every shown, non-empty text under `root`; returns how many.
int ExpectReadable(ht::World& w, const std::string& root, const std::string& state) {
    SCOPED_TRACE(state);
    ht::GameObject* r = w.Find(root);
    EXPECT_TRUE(r && r->activeInHierarchy()) << root;
    if (!r) return 0;
    int n = 0;
    w.ForEachObject([&](ht::GameObject& o) {
        auto* t = o.GetComponent<ht::Text>();
        if (!t || t->text.empty() || !o.activeInHierarchy() || !o.transform().IsChildOf(r->transform()))
            return;
        ++n;
        for (ht::Color scene : {ht::Color::White(), ht::Color::Black()}) {
            float ratio = ContrastRatio(t->color, Behind(o, scene));
            EXPECT_GE(ratio, kReadableContrast)
                << o.name << " \"" << t->text << "\" on "
                << (o.transform().parent() ? o.transform().parent()->gameObject().name : "") << " over a "
                << (scene == ht::Color::White() ? "white" : "black") << " scene";
        }
    });
    return n;
}

TEST(HudContrast, EveryHudAndPauseLabelReadsOnWhatIsBehindIt) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Game g(std::move(o));
    auto& w = g.world();
    w.prefs().SetInt("CurrentLevel", 4);
    w.prefs().SetInt("tutoshow", 1);
    ASSERT_TRUE(g.Start("Game"));
    GameManager::instance->currentMode = Mode::Stunts;
    for (int i = 0; i < 3; ++i)
        w.Frame(1.f / 60);
    auto* m = IngameManager::instance;
    ASSERT_TRUE(m);
    EXPECT_GT(ExpectReadable(w, "SafeArea", "intro"), 3);
    m->SkipBtn();
    w.Frame(1.f / 60);
    EXPECT_GT(ExpectReadable(w, "SafeArea", "driving"), 5);
    m->timer = 10;  // the clock turns red
    w.Frame(1.f / 60);
    ASSERT_EQ(m->TimeShow->color, ht::Color::Red());
    ExpectReadable(w, "TopBar", "red clock");

    ht::GameObject* pause = w.Find("PausePanel");
    ASSERT_TRUE(pause);
    m->PauseButton(pause);
    w.Frame(1.f / 60);
    // Each steering scheme selected in turn changes which scheme button is light.
    for (const char* scheme : {"ButtonsControlIMG", "SteeringControlsIMG", "TiltControlsIMG"}) {
        w.Find(scheme)->GetComponent<ht::Button>()->Click();
        w.Frame(1.f / 60);
        EXPECT_GT(ExpectReadable(w, "PausePanel", scheme), 6);
    }
    m->ControlSound();  // sound off, then on
    w.Frame(1.f / 60);
    ExpectReadable(w, "PausePanel", "sound toggled");
    m->ControlSound();
    w.Frame(1.f / 60);
    ExpectReadable(w, "PausePanel", "sound toggled back");
}

}  // namespace
}  // namespace game
