// The online match's arena check: an arena entry it cannot hold a match on is named with what it lacks
// (the scene then goes back to the menu instead of starting a match with cars missing).

#include "engine/core/World.h"
#include "game/Game.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"
#include "game/modes/derby/levels/DerbyLevelData.h"
#include "game/modes/online/OnlineArena.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace game {
namespace {

// Builds derby arena entries to order and compares what CheckOnlineArena says about them with the
// expected text. The defaults here describe an entry that is accepted, and a case spoils at most
// one of them. Check turns the description into a scene object, activates it and returns the
// message, where an empty one means accepted.
struct Arena {
    int starts = 6, routes = 5, waypointsPerRoute = 3;
    bool boundary = true, data = true;
    float clock = 170;
};

std::string Check(ht::World& w, const Arena& a) {
    auto& obj = w.CreateObject("Arena");
    // Kept inactive until the data, timer and build hook are set, so activation finds them in
    // place.
    obj.SetActive(false);
    auto& rec = obj.AddComponent<LevelDataDerbyModeScript>();
    if (a.data) rec.data = std::make_shared<DerbyLevelData>();
    rec.LevelTimer = a.clock;
    // The description is captured by value because the hook stays in the record after this call
    // returns; the world is only referenced and must outlive it.
    rec.build = [&w, a](LevelDataDerbyModeScript& r) {
        for (int i = 0; i < a.starts; ++i)
            r.spawnPoint.push_back(&w.CreateObject("Start").transform());
        for (int i = 0; i < a.routes; ++i) {
            auto& route = w.CreateObject("Route");
            // Waypoints are counted as children of their route, so they are parented to it.
            for (int k = 0; k < a.waypointsPerRoute; ++k)
                w.CreateObject("Waypoint", &route.transform());
            r.waypoints.push_back(&route);
        }
        if (a.boundary) r.boundary = &w.CreateObject("BoxWarning");
    };
    obj.SetActive(true);
    return CheckOnlineArena(&rec, 5);
}

TEST(OnlineArena, AnEntryWithoutWhatTheMatchNeedsIsNamed) {
    LaunchOptions o;
    o.headless = true;
    o.adsMode = "off";
    Game g(std::move(o));
    auto& w = g.world();
    struct Case {
        const char* what;
        std::function<void(Arena&)> change;
        const char* says;  // empty: accepted
    };
    const Case cases[] = {
        {"complete", [](Arena&) {}, ""},
        {"five starts", [](Arena& a) { a.starts = 5; }, "5 starts; the online match needs 6"},
        {"four routes", [](Arena& a) { a.routes = 4; }, "4 routes; the online match needs 5"},
        {"a route of one waypoint", [](Arena& a) { a.waypointsPerRoute = 1; }, "fewer than two waypoints"},
        {"no boundary", [](Arena& a) { a.boundary = false; }, "no boundary"},
        {"no clock", [](Arena& a) { a.clock = 0; }, "positive number of seconds"},
        {"an unreadable file", [](Arena& a) { a.data = false; }, "cannot be read"},
    };
    for (const Case& c : cases) {
        Arena a;
        c.change(a);
        std::string said = Check(w, a);
        // An empty text needs its own comparison: find("") succeeds in any string, so the search
        // below would accept every message.
        if (std::string(c.says).empty())
            EXPECT_EQ(said, "") << c.what;
        else
            EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
    }
    // Check always supplies a record, so the null one is passed directly.
    EXPECT_NE(CheckOnlineArena(nullptr, 5).find("missing"), std::string::npos);
}

}  // namespace
}  // namespace game
