#include "engine/core/World.h"
#include "game/Scenes.h"
#include "game/core/UiKit.h"
#include "game/services/startup/SplashScript.h"

namespace game {

void BuildSplashScene(ht::World& w) {
    AddGameWideObjects(w);
    auto& canvas = ui::Canvas(w, "Canvas");
    ui::Image(w, "Background", canvas, ui::Anchor::Fill(), {0, 0}, {0, 0}, {0.05f, 0.08f, 0.16f, 1});
    auto& title = ui::Label(w, "Title", canvas, ui::Anchor::Center(), {0, 60}, {1000, 140}, "HIGHTRACK", 96, ui::palette::Gold);
    title.bold = true;
    ui::Label(w, "Subtitle", canvas, ui::Anchor::Center(), {0, -30}, {1000, 60}, "stunts in the sky", 32, ui::palette::TextMuted);
    w.CreateObject("SplashScript").AddComponent<SplashScript>();
}

}  // namespace game
