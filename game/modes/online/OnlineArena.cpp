/*
 * Decides whether an arena record can hold the match and turns its boundary into a trigger volume.
 * The check goes from the record itself to its starts, routes, boundary and clock, and stops at
 * the first fault, whose text is the result. PrepareSafeArea needs only the boundary from the
 * record and tests that pointer again itself.
 */
#include "game/modes/online/OnlineArena.h"

#include "engine/physics/Colliders.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"

#include <fmt/format.h>

#include <cmath>

namespace game {
namespace {

// The boundary is a unit box scaled to the floor and a few metres high; the volume reaches this many of its
// heights, so a car on the floor, or bounced up, is inside it.
constexpr float kVolumeHeights = 6;

}  // namespace

std::string CheckOnlineArena(const LevelDataDerbyModeScript* r, int opponents) {
    if (!r || !r->data) return "the online arena (derby arena 5) is missing or cannot be read";
    if (!r->built()) return "the online arena (derby arena 5) was not built";
    auto need = static_cast<std::size_t>(opponents);
    // The player needs a start too, so five opponents take six starts but five routes.
    if (r->spawnPoint.size() < need + 1)
        return fmt::format("derby arena 5 has {} starts; the online match needs {}", r->spawnPoint.size(),
                           need + 1);
    for (auto* s : r->spawnPoint)
        if (!s) return "derby arena 5 has an empty start";
    if (r->waypoints.size() < need)
        return fmt::format("derby arena 5 has {} routes; the online match needs {}", r->waypoints.size(),
                           need);
    for (std::size_t i = 0; i < need; ++i)
        if (!r->waypoints[i] || r->waypoints[i]->transform().childCount() < 2)
            return fmt::format("derby arena 5: route {} has fewer than two waypoints", i);
    if (!r->boundary) return "derby arena 5 has no boundary for the safe area";
    // Negating the comparison also turns away NaN, which fails every ordering test; isfinite then
    // catches infinity.
    if (!(r->LevelTimer > 0) || !std::isfinite(r->LevelTimer))
        return "derby arena 5: the clock must be a positive number of seconds";
    return {};
}

ht::GameObject* PrepareSafeArea(LevelDataDerbyModeScript& record) {
    ht::GameObject* boundary = record.boundary;
    if (!boundary) return nullptr;
    // A second call finds the child and adds no further volume, but still hides the boundary.
    if (!boundary->transform().Find("WallDestroy")) {
        auto& volume = boundary->world().CreateObject("WallDestroy", &boundary->transform());
        volume.tag = "WallDestroy";
        auto& box = volume.AddComponent<ht::BoxCollider>();
        box.isTrigger = true;
        box.size = ht::Vec3(1, kVolumeHeights, 1);
        // With a height of 6 the centre sits at 6 / 2 - 1 = 2, so the box spans -1 to 5 in the
        // boundary's own units.
        volume.transform().localPosition = ht::Vec3(0, kVolumeHeights / 2 - 1, 0);
    }
    boundary->SetActive(false);
    return boundary;
}

}  // namespace game
