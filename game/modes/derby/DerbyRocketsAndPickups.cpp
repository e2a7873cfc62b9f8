// The derby's rockets and pickups: the coins and the rocket pickup laid out at the start, the health pickup
// placed after its delay, the rocket stock, firing at the weakest car and the rocket videos.

#include "engine/core/World.h"
#include "game/modes/derby/DerbyLayers.h"
#include "game/modes/derby/DerbyModeIGM.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/ObjectWatch.h"
#include "game/services/ads/AdsManager.h"

#include <fmt/format.h>

namespace game {

// Lays out the pickups of a level and runs the player's rocket stock. The coins and the rocket
// pickup come from the level record, while the health pickup follows later from a coroutine that
// startSpawnHealthObj starts anew. Firing takes one from numberRocket, and pickups and videos add
// to it; each change is followed by UpdateRocketText, which keeps the button's number in step.
void DerbyModeIGM::SetUpPickups() {
    LevelDataDerbyModeScript* record = levelRecord();
    if (!record) return;
    if (coinTemplate && record->coinPlaces) {
        auto& parent = record->coinPlaces->gameObject();
        auto& coins = parent.AddComponent<CoinDerbyParent>();
        for (int i = 0; i < record->coinCount; ++i) {
            // The coins all start at the same point, that of coinPlaces. Coin and parent are then
            // tied both ways, by parentCoin and by the coin list.
            ht::GameObject& c = coinTemplate(world(), record->coinPlaces->position(), ht::Quat(1, 0, 0, 0));
            c.name = fmt::format("Coin {}", i);
            c.GetComponent<CoinDerby>()->parentCoin = &coins;
            coins.coin.push_back(&c);
        }
        coinParent = &parent;
    }
    if (rocketPickupTemplate && record->rocketPlaces) {
        ht::GameObject& pickup =
            rocketPickupTemplate(world(), record->rocketPlaces->position(), ht::Quat(1, 0, 0, 0));
        pickup.GetComponent<BulletDerby>()->parentCoin = record->rocketPlaces;
        rocketPickup = &pickup;
    }
}

void DerbyModeIGM::UpdateRocketText() {
    if (textNumberRocket) textNumberRocket->text = std::to_string(numberRocket);
}

ht::Coroutine DerbyModeIGM::SpawnHealthObject() {
    co_await ht::WaitForSeconds(respawingtime);
    LevelDataDerbyModeScript* record = levelRecord();
    // Checked after the wait, so what counts is the state when the delay ends. An empty list
    // leaves here, before an index is drawn from it.
    if (!healthobject || !record || record->HealthSpawnPoint.empty()) co_return;
    ht::Transform* at = record->HealthSpawnPoint[static_cast<std::size_t>(
        world().random().Range(0, static_cast<int>(record->HealthSpawnPoint.size())))];
    ht::GameObject& heart = healthobject(world(), at->position(), at->rotation());
    heart.layer = kPickupLayer;
    if (auto* drop = heart.GetComponent<HeartControll>()) drop->CallStart(at->position());
    Watch(healthOnArena_, &heart);
}

void DerbyModeIGM::startSpawnHealthObj() {
    // The taken pickup goes; the next comes after the level's delay.
    if (healthOnArena_) {
        // CallDistroy needs the pointer, so Unwatch comes after it. With no pickup out, only the
        // delay starts.
        if (auto* drop = healthOnArena_->GetComponent<HeartControll>()) drop->CallDistroy();
        Unwatch(healthOnArena_);
    }
    StartCoroutine(SpawnHealthObject());
}

ht::GameObject* DerbyModeIGM::GetCarAITarget() const {
    ht::GameObject* best = nullptr;
    int lowest = 0;
    for (ht::GameObject* car : AICar) {
        auto* ai = car->GetComponent<aiDerbyScript>();
        if (!ai) continue;
        // The first car with a script is taken whatever its health, so the starting 0 in lowest
        // never counts. After that only a strictly lower health wins: with 40, 25 and 25 the
        // second car is returned. No cars give null.
        if (!best || ai->Health < lowest) {
            best = car;
            lowest = ai->Health;
        }
    }
    return best;
}

void DerbyModeIGM::ClickButtonRocket() {
    ht::GameObject* aim = GetCarAITarget();
    if (numberRocket <= 0 || !aim) {
        if (popRocket) popRocket->SetActive(true);
        return;
    }
    if (!rocketTemplate || !Player) return;
    // Taken only once the template and the player are known to exist, so the return above costs no
    // rocket.
    numberRocket -= 1;
    UpdateRocketText();
    ht::GameObject& r = rocketTemplate(world(), Player->transform().position(), ht::Quat(1, 0, 0, 0));
    auto* rocket = r.GetComponent<Rocket>();
    if (!rocket) return;
    if (auto* ps = playerScript()) rocket->launchPoint = ps->rocketLaunch;
    rocket->SetUp(aim, world().random().Value() < 0.5f);
}

void DerbyModeIGM::WatchAdsGetRocket() {
    // The stock, the popup and the start all wait for the reward callback; until it runs the popup
    // stays open. A stock of 1 becomes 3.
    ads::ShowReward([this] {
        numberRocket += 2;
        UpdateRocketText();
        if (startingPopup) startingPopup->SetActive(false);
        startTheRace();
    });
}

void DerbyModeIGM::WatchAdsGetRocketPopup() {
    ads::ShowReward([this] {
        numberRocket += 2;
        UpdateRocketText();
        if (popRocket) popRocket->SetActive(false);
    });
}

void DerbyModeIGM::EarnRocket() {
    numberRocket += 1;
    UpdateRocketText();
}

}  // namespace game
