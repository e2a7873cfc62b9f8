/*
 * Handles two trigger volumes on the race course. The finish volume reports each car's first
 * crossing to the race controller, along with how many computer cars came before it. The other
 * volume copies the position and rotation of one computer car every frame and switches that car's
 * materials to a see-through shader while the player's car is inside.
 */
#include "game/modes/race/RaceTrackObjects.h"

#include "engine/core/World.h"
#include "engine/vehicle/AIDriver.h"
#include "game/modes/race/RaceCars.h"
#include "game/modes/race/RaceModeIGM.h"

#include <algorithm>

namespace game {

void FinishLine::Describe(ht::TypeBuilder<FinishLine>& t) {
    t.Field("position", &FinishLine::position);
}

void FinishLine::Start() {
    GameMAnager = world().FindObjectOfType<RaceModeIGM>();
}

void FinishLine::OnTriggerEnter(ht::GameObject& other) {
    bool player = other.CompareTag("Player"), opponent = other.CompareTag("opponent");
    if (!player && !opponent) return;
    if (std::find(crossed_.begin(), crossed_.end(), &other) != crossed_.end()) return;
    crossed_.push_back(&other);
    if (player) {
        if (GameMAnager) GameMAnager->CheckPosition(position, 0, &other);
    } else {
        if (GameMAnager) GameMAnager->CheckPosition(position, 1, &other);
        // Raised after the report, so the first computer car reports 0 and a player crossing
        // behind it reports 1.
        position += 1;
    }
}

void OpponentFollow::Describe(ht::TypeBuilder<OpponentFollow>& t) {
    t.Property(
         "target",
         [](const OpponentFollow& f) {
             return ht::Value(f.target ? &f.target->gameObject() : static_cast<ht::GameObject*>(nullptr));
         })
        .Field("opponentMaterial", &OpponentFollow::opponentMaterial)
        .Op("FindTarget", &OpponentFollow::FindTarget);
}

void OpponentFollow::Start() {
    // The computer cars are spawned by the race controller and not built with the scene, so the
    // search waits.
    Invoke("FindTarget", 3.0);
}

void OpponentFollow::FindTarget() {
    for (ht::AIDriver* ai : world().FindObjectsOfType<ht::AIDriver>()) {
        target = &ai->transform();
        if (auto* data = ai->gameObject().GetComponent<AiData>()) opponentMaterial = data->carMaterials;
        // Only the first driver found is followed. With none, target stays null and Update does
        // nothing.
        return;
    }
}

void OpponentFollow::Update() {
    if (!target || target->gameObject().destroyed()) return;
    transform().SetPosition(target->position());
    transform().SetRotation(target->rotation());
}

void OpponentFollow::SetShader(const char* shader) {
    // The see-through look also needs the colour's opacity lowered; solid again restores it.
    bool seeThrough = std::string_view(shader) == kSeeThrough;
    for (auto& m : opponentMaterial) {
        if (!m) continue;
        m->shader = shader;
        ht::Color c = m->color();
        c.a = seeThrough ? 0.45f : 1.f;
        m->SetColor(c);
    }
}

void OpponentFollow::OnTriggerEnter(ht::GameObject& other) {
    if (other.CompareTag("Player")) SetShader(kSeeThrough);
}

void OpponentFollow::OnTriggerExit(ht::GameObject& other) {
    if (other.CompareTag("Player")) SetShader(kSolid);
}

}  // namespace game
