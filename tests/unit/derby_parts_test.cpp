// The derby's parts one by one: coins that never share a place, the rocket pickup's draw, the held push's
// timing, which contacts hurt the player, the rocket's target and its hits through a car's parts, and the
// wrecks' loose wheels.

#include "engine/physics/Rigidbody.h"
#include "game/Game.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/DerbyPickups.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace game {
namespace {

using ht::Collision;
using ht::ContactPhase;
using ht::GameObject;
using ht::Vec3;

// ---- coins and the rocket pickup, in a bare world

struct Coins {
    ht::World w;
    CoinDerbyParent* parent = nullptr;
    std::vector<GameObject*> coins;

    Coins(int coinCount, int places) {
        auto& p = w.CreateObject("Places");
        for (int i = 0; i < places; ++i)
            w.CreateObject("Place", &p.transform()).transform().localPosition = Vec3(10.f * i, 0, 0);
        parent = &p.AddComponent<CoinDerbyParent>();
        for (int i = 0; i < coinCount; ++i) {
            auto& c = w.CreateObject("Coin");
            c.AddComponent<CoinDerby>().parentCoin = parent;
            parent->coin.push_back(&c);
            coins.push_back(&c);
        }
        w.Frame(0.02f);
    }

    // Every shown coin lies at the place whose entry holds it; no entry holds a coin twice.
    void CheckInvariant() const {
        std::set<GameObject*> seen;
        for (std::size_t i = 0; i < parent->listCoin.size(); ++i) {
            GameObject* c = parent->listCoin[i];
            if (!c) continue;
            EXPECT_TRUE(seen.insert(c).second) << "a coin in two places";
            EXPECT_EQ(c->GetComponent<CoinDerby>()->number, static_cast<int>(i));
            EXPECT_LT(glm::length(c->transform().position() - parent->listPos[i]->position()), 1e-3f);
        }
        for (GameObject* c : coins)
            EXPECT_TRUE(!c->activeSelf() || seen.count(c)) << "a shown coin without a place";
    }
};

TEST(DerbyCoins, TakenCoinsComeBackToFreePlacesAndNeverShareOne) {
    Coins s(3, 5);
    s.CheckInvariant();
    for (int round = 0; round < 60; ++round) {
        GameObject* c = s.coins[static_cast<std::size_t>(round % 3)];
        if (c->activeSelf()) c->GetComponent<CoinDerby>()->Reset();
        // Taken twice in a row: the second take of a hidden coin changes nothing.
        c->GetComponent<CoinDerby>()->Reset();
        s.CheckInvariant();
        for (int f = 0; f < 200; ++f)
            s.w.Frame(0.02f);  // 4 s: some coins are back, some not yet
        s.CheckInvariant();
    }
}

TEST(DerbyCoins, WithAsManyCoinsAsPlacesATakenCoinReturnsWhereItWas) {
    Coins s(3, 3);
    GameObject* c = s.coins[1];
    Vec3 before = c->transform().position();
    c->GetComponent<CoinDerby>()->Reset();
    EXPECT_FALSE(c->activeSelf());
    for (int f = 0; f < 505; ++f)
        s.w.Frame(0.02f);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_LT(glm::length(c->transform().position() - before), 1e-3f);
    s.CheckInvariant();
}

TEST(DerbyRocketPickup, ComesBackAfterFifteenSecondsAndMayReturnToItsOwnPlace) {
    ht::World w;
    auto& places = w.CreateObject("Places");
    for (int i = 0; i < 2; ++i)
        w.CreateObject("Place", &places.transform()).transform().localPosition = Vec3(20.f * i, 0, 0);
    auto& p = w.CreateObject("Pickup");
    auto& box = p.AddComponent<ht::BoxCollider>();
    auto& b = p.AddComponent<BulletDerby>();
    b.parentCoin = &places.transform();
    b.box = &box;
    w.Frame(0.02f);
    int same = 0;
    for (int i = 0; i < 40; ++i) {
        Vec3 at = p.transform().position();
        b.Hint();
        EXPECT_TRUE(b.taken());
        EXPECT_FALSE(box.enabled());
        for (int f = 0; f < 745; ++f)
            w.Frame(0.02f);
        EXPECT_TRUE(b.taken()) << "back before 15 s";
        for (int f = 0; f < 10; ++f)
            w.Frame(0.02f);
        EXPECT_FALSE(b.taken());
        EXPECT_TRUE(box.enabled());
        same += glm::length(p.transform().position() - at) < 1e-3f;
    }
    EXPECT_GT(same, 0) << "never back at the place it was taken from";
    EXPECT_LT(same, 40);
}

// ---- in a derby scene

struct Arena {
    std::unique_ptr<Game> game;
    DerbyModeIGM* m = nullptr;
    ht::World& w() { return game->world(); }

    explicit Arena(int level = 1) {
        LaunchOptions o;
        o.headless = true;
        o.adsMode = "off";
        game = std::make_unique<Game>(std::move(o));
        w().prefs().SetInt(Keys::CurrentLevel, level);
        w().prefs().SetInt(Keys::SelectedVehicle, 4);
        EXPECT_TRUE(game->Start("DerbyMode"));
        GameManager::instance->currentMode = Mode::Derby;
        w().Frame(0.02f);
        m = DerbyModeIGM::instance;
    }
    aiDerbyScript& Ai(int k) { return *m->AICar[static_cast<std::size_t>(k)]->GetComponent<aiDerbyScript>(); }
    // A contact between the player's car and `car` at `speed`, as the physics reports it to both.
    void Touch(GameObject& car, ContactPhase phase, float speed, GameObject* playerSide = nullptr) {
        GameObject& player = *m->Player;
        Vec3 dir(0, 0, 1);
        Collision forPlayer{&car, &car, dir * speed, {{player.transform().position(), -dir}}};
        Collision forCar{
            &player, playerSide ? playerSide : &player, -dir * speed, {{player.transform().position(), dir}}};
        w().DispatchCollision(player, forPlayer, car, forCar, phase);
    }
};

TEST(DerbyHeldPush, OneStepEveryTwoPointNineSecondsAndFourPointNineAfterLettingGo) {
    Arena a;
    ASSERT_TRUE(a.m);
    GameObject& car = *a.m->AICar[0];
    aiDerbyScript& ai = a.Ai(0);
    a.Touch(car, ContactPhase::Enter, 0.5f);
    ASSERT_EQ(ai.Health, 100);
    // Each stay is one physics step of 0.02 s: a step comes when `time` has fallen from 3 to 0.1 (145
    // steps, one more where the float sum lands a hair above), then `time` starts again at 3.
    auto stepsToNextHit = [&] {
        int before = ai.Health;
        for (int i = 1; i <= 400; ++i) {
            a.Touch(car, ContactPhase::Stay, 0.5f);
            if (ai.Health != before) return i;
        }
        return -1;
    };
    int first = stepsToNextHit();
    EXPECT_GE(first, 145);
    EXPECT_LE(first, 146);
    EXPECT_TRUE(ai.PlayerHitting);
    EXPECT_EQ(ai.Health, 90);
    int second = stepsToNextHit();
    EXPECT_GE(second, 145);
    EXPECT_LE(second, 146);
    // Let go: the next push needs 4.9 s.
    a.Touch(car, ContactPhase::Exit, 0);
    EXPECT_FLOAT_EQ(ai.time, 5);
    int afterLettingGo = stepsToNextHit();
    EXPECT_GE(afterLettingGo, 245);
    EXPECT_LE(afterLettingGo, 246);
    EXPECT_EQ(ai.Health, 70);
    // A car held at 0 is wrecked by the push, its wheels torn off the car.
    ai.Health = 0;
    for (int i = 0; i < 150 && !ai.vehicleDestroyed; ++i)
        a.Touch(car, ContactPhase::Stay, 0.5f);
    EXPECT_TRUE(ai.vehicleDestroyed);
    EXPECT_EQ(car.tag, "Untagged");
    for (ht::Transform* wheel : ai.wheelModels) {
        ASSERT_TRUE(wheel);
        EXPECT_EQ(wheel->parent(), nullptr);
        EXPECT_TRUE(wheel->gameObject().GetComponent<ht::Rigidbody>());
    }
}

TEST(DerbyHits, OnlyCarsNamedAsOpponentsAndHazardsHurtThePlayer) {
    Arena a;
    ASSERT_TRUE(a.m);
    PlayerDerbyScript* p = a.m->playerScript();
    // Tagged "opponent" but not named as one (a car's loose part, a decoration): no damage.
    auto& odd = a.w().CreateObject("Wreckage");
    odd.tag = "opponent";
    a.Touch(odd, ContactPhase::Enter, 10);
    EXPECT_EQ(p->Health, 100);
    // A named opponent touched on a part not named "Player": the player is hurt, the car is not.
    GameObject& car = *a.m->AICar[1];
    auto& bumper = a.w().CreateObject("Bumper", &a.m->Player->transform());
    a.Touch(car, ContactPhase::Enter, 10, &bumper);
    EXPECT_EQ(p->Health, 90);
    EXPECT_EQ(a.Ai(1).Health, 100);
}

TEST(DerbyRockets, AimAtTheWeakestEarliestCarAndHitThroughAPartTwoLevelsDown) {
    Arena a;
    ASSERT_TRUE(a.m);
    a.Ai(1).Health = 50;
    a.Ai(2).Health = 50;
    EXPECT_EQ(a.m->GetCarAITarget(), a.m->AICar[1]);
    // A part tagged "opponent3" two levels below a car: the car takes the hit.
    GameObject& car = *a.m->AICar[2];
    auto& mount = a.w().CreateObject("Mount", &car.transform());
    auto& turret = a.w().CreateObject("Turret", &mount.transform());
    turret.tag = "opponent3";
    auto& r = a.m->rocketTemplate(a.w(), Vec3(0, 50, 0), ht::Quat(1, 0, 0, 0));
    auto* rocket = r.GetComponent<Rocket>();
    rocket->OnTriggerEnter(turret);
    EXPECT_EQ(a.Ai(2).Health, 30);
    EXPECT_FALSE(rocket->checkMove);
    // Exploded: a second volume does nothing.
    rocket->OnTriggerEnter(car);
    EXPECT_EQ(a.Ai(2).Health, 30);
    // A rocket at a car at 30 leaves it at 10, burning.
    auto& r2 = a.m->rocketTemplate(a.w(), Vec3(0, 50, 0), ht::Quat(1, 0, 0, 0));
    r2.GetComponent<Rocket>()->OnTriggerEnter(car);
    EXPECT_EQ(a.Ai(2).Health, 10);
    EXPECT_TRUE(a.Ai(2).fireSmoke->activeSelf());
    // With no car left the button opens the rocket offer instead of firing.
    a.m->AICar.clear();
    a.m->numberRocket = 3;
    a.m->ClickButtonRocket();
    EXPECT_EQ(a.m->numberRocket, 3);
    EXPECT_TRUE(a.m->popRocket->activeSelf());
}

TEST(DerbyRockets, AFiredRocketHomesOnItsTargetThroughThePhysicsAndHitsIt) {
    Arena a;
    ASSERT_TRUE(a.m);
    a.m->startTheRace();
    for (int i = 0; i < 60 * 5 && !a.m->startGame; ++i)
        a.w().Frame(1 / 60.f);
    GameObject* target = a.m->GetCarAITarget();
    ASSERT_TRUE(target);
    a.m->ClickButtonRocket();
    EXPECT_EQ(a.m->numberRocket, 0);
    Rocket* rocket = a.w().FindObjectOfType<Rocket>();
    ASSERT_TRUE(rocket);
    EXPECT_EQ(rocket->target, target);
    int before = target->GetComponent<aiDerbyScript>()->Health;
    for (int i = 0; i < 60 * 6 && a.w().FindObjectOfType<Rocket>(); ++i)
        a.w().Frame(1 / 60.f);
    EXPECT_LE(target->GetComponent<aiDerbyScript>()->Health, before - 20) << "the rocket missed";
}

}  // namespace
}  // namespace game
