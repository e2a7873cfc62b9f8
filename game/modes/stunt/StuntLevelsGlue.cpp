// Temporary: a flat test track per record until the level files and their builder are in.

#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/vehicle/PlayerCarControl.h"
#include "game/modes/stunt/IngameManager.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/StuntScene.h"

#include <fmt/format.h>

namespace game {

void AddPlayerControls(ht::World&, ht::GameObject& car) { car.AddComponent<ht::PlayerCarControl>(); }

void AddStuntLevelRecords(ht::World& w, IngameManager& m) {
    for (int n = 0; n <= 15; ++n) {
        auto& obj = w.CreateObject(fmt::format("Level {}", n));
        obj.SetActive(false);
        auto& rec = obj.AddComponent<LevelDataScript>();
        rec.LevelTimer = 120;
        rec.build = [&w](LevelDataScript& r) {
            auto& root = r.gameObject();
            auto make = [&](const std::string& name, ht::Vec3 pos, ht::GameObject& parent) -> ht::GameObject& {
                auto& o = w.CreateObject(name, &parent.transform());
                o.transform().localPosition = pos;
                return o;
            };
            r.spawnPoint = &make("SpawnPoint", {0, 1, 0}, root).transform();
            r.CameraPosition = &make("CameraPosition", {0, 8, -12}, root).transform();
            r.finishCameraTargetPosition = &make("FinishCamera", {8, 4, 190}, root).transform();
            auto& cps = make("Checkpoints", {0, 0, 0}, root);
            r.checkpoints = &cps.transform();
            auto& area = make("CheckPointsArea", {0, 0, 0}, root);
            r.CheckPointsArea = &area;
            make("Respawn 0", {0, 1, 0}, cps);
            for (int i = 1; i <= 5; ++i) {
                make(fmt::format("Respawn {}", i), {0, 1, i * 30.f}, cps);
                auto& coin = make(fmt::format("Coin {}", i), {0, 1, i * 30.f}, area);
                coin.tag = "Coin";
                coin.AddComponent<NumberCoin>().number = i;
            }
            auto& finish = make("Finish", {0, 1, 200}, root);
            finish.tag = "finish";
            auto& fall = make("FallZone", {0, -20, 100}, root);
            fall.tag = "collider";
        };
        m.LevlesScript.push_back(&rec);
    }
}

}  // namespace game
