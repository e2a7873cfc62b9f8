/*
 * Connects scene indices and names to the functions that build them, and creates the objects
 * shared between scenes. Game's MakeWorld registers the scenes on each new world, before any of
 * them is loaded.
 */
#include "game/Scenes.h"

#include "engine/ui/DebuggerWindow.h"

#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/modes/derby/DerbyScene.h"
#include "game/modes/online/OnlineScene.h"
#include "game/modes/race/RaceScene.h"
#include "game/modes/stunt/StuntScene.h"

namespace game {

void AddGameWideObjects(ht::World& w) {
    w.CreateObject("GameManager").AddComponent<GameManager>();
    w.CreateObject("AudioControl").AddComponent<AudioControl>();
    w.CreateObject("DebuggerWindow").AddComponent<ht::DebuggerWindow>();
}

// Game::StartDirect compares against the literal indices "0" and "1" for the splash and the menu,
// so those two must keep their places.
void RegisterScenes(ht::World& world) {
    world.RegisterScene({0, kSplashScene, BuildSplashScene});
    world.RegisterScene({1, kMenuScene, BuildMainMenuScene});
    world.RegisterScene({2, kStuntScene, BuildStuntScene});
    world.RegisterScene({3, kRaceScene, BuildRaceScene});
    world.RegisterScene({4, kRaceTrialScene, BuildRaceTrialScene});
    world.RegisterScene({5, kDerbyScene, BuildDerbyScene});
    world.RegisterScene({6, kDerbyTrialScene, BuildDerbyTrialScene});
    world.RegisterScene({7, kOnlineDerbyScene, BuildOnlineDerbyScene});
}

}  // namespace game
