#pragma once
// A stunt level run through the whole headless game, as the scripted runner runs it: the scene "Game" with
// its HUD, level controller, triggers and camera, the player's car on the autopilot, and optionally more
// cars on the autopilot at the respawn points ahead. Shared by the game benchmarks and the pose hash.

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Clock.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/Game.h"
#include "game/core/Autopilot.h"
#include "game/modes/stunt/LevelDataScript.h"
#include "game/modes/stunt/PlayerScript.h"
#include "script/Runner.h"
#include "script/Setup.h"

#include <fmt/format.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

using namespace ht;

// Another car on the level, on the autopilot: a fall zone puts it back at the last respawn point it passed
// (the player's car has the game's own rules for that).
class ExtraCarReferee : public Component {
    HT_COMPONENT(ExtraCarReferee)
  public:
    std::vector<Transform*> path;
    int lastRespawn = 0;
    void OnTriggerEnter(GameObject& other) override {
        if (other.CompareTag("Coin")) {
            if (auto* c = other.GetComponent<game::NumberCoin>()) lastRespawn = c->number;
        } else if (other.CompareTag("collider")) {
            Transform* to = path[static_cast<std::size_t>(lastRespawn)];
            auto* rb = gameObject().GetComponent<Rigidbody>();
            rb->velocity = rb->angularVelocity = Vec3(0.f);
            rb->Teleport(to->position(), to->rotation());
        }
    }
};

class StuntRun {
  public:
    StuntRun(int level, int cars) : level_(level), cars_(cars) {
        game::LaunchOptions o;
        o.headless = true;
        o.clock = clock_;
        game_ = std::make_unique<game::Game>(std::move(o));
        runner_ = std::make_unique<script::Runner>(*game_, *clock_, log_, log_);
        script::RegisterGameCommands(*runner_);
        Load();
    }

    // Steps one second of game; the game time simulated.
    double Second() {
        World& w = game_->world();
        double before = w.time().time;
        runner_->StepFrames(60);
        return w.time().time - before;
    }

    bool Over() {
        return !player_ || player_->destroyed() || player_->GetComponent<game::PlayerScript>()->winGame ||
               game_->world().time().timeScale == 0;
    }

    void Load() {
        std::string setup = fmt::format(
            "pref set tutoshow 1\npref set CurrentLevel {}\npref set SelectedVehicle 17\nload Game\n"
            "set field GameManager.currentMode Stunts\nframes 2\nclick SkipButton\nframes 1\n"
            "autopilot tag:Player\n",
            level_);
        if (runner_->RunText(setup, "bench") != 0) throw std::runtime_error("set-up failed: " + log_.str());
        World& w = game_->world();
        auto* record = w.FindObjectOfType<game::LevelDataScript>();
        if (!record || !record->checkpoints) throw std::runtime_error("no level record");
        carObjects_ = {w.FindWithTag("Player")};
        player_ = carObjects_[0];
        if (!player_ || !player_->GetComponent<game::PlayerScript>())
            throw std::runtime_error("no player car");
        const auto& respawns = record->checkpoints->children();
        // The other cars start at the respawn points ahead, one each.
        for (int i = 1; i < cars_; ++i) {
            Transform* at = respawns[static_cast<std::size_t>(i) % respawns.size()];
            GameObject& car = SpawnCar(w, (i * 3) % 18, at->position(), at->rotation());
            car.tag = "Opponent";
            carObjects_.push_back(&car);
            auto& referee = car.AddComponent<ExtraCarReferee>();
            referee.path.assign(respawns.begin(), respawns.end());
            referee.lastRespawn = static_cast<int>(static_cast<std::size_t>(i) % respawns.size());
            std::string error;
            if (!game::Autopilot::Engage(car, std::nullopt, error)) throw std::runtime_error(error);
        }
    }

    World& world() { return game_->world(); }
    const std::vector<GameObject*>& cars() const { return carObjects_; }

  private:
    int level_, cars_;
    std::vector<GameObject*> carObjects_;
    GameObject* player_ = nullptr;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::ostringstream log_;
    std::unique_ptr<game::Game> game_;
    std::unique_ptr<script::Runner> runner_;
};

}  // namespace bench
