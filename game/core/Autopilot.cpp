/*
 * Lets a computer driver take over the player's car and hands it back afterwards. Engage gets a
 * route from the scene, borrows or adds an AIDriver and switches the player's control off;
 * FixedUpdate then steers that driver by setting its speed, waypoint and target; Release undoes
 * the takeover. A non-null driver_ marks an autopilot as engaged. AutopilotAtStart lives across
 * scenes and calls Engage once per loaded scene, after getting past any intro.
 */
#include "game/core/Autopilot.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/ui/Widgets.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerCarControl.h"

#include <algorithm>

namespace game {

namespace {
// A car further than this from where its last step's velocity would have taken it was put there (a respawn).
constexpr float kPutBackDistance = 2;
// Seconds a derby autopilot keeps shoving a car it has rammed.
constexpr float kShoveSeconds = 4;
}  // namespace

void Autopilot::Describe(ht::TypeBuilder<Autopilot>& t) {
    t.Field("cruise", &Autopilot::cruise);
}

// Every check that can fail comes before the first change, so a false return leaves the car as it
// was, with the reason in `error`.
bool Autopilot::Engage(ht::GameObject& car, std::optional<float> cruiseKmh, std::string& error) {
    if (!car.GetComponent<ht::CarController>()) {
        error = "'" + car.name + "' is not a car";
        return false;
    }
    // Engaging twice only updates the speed. Going on would save the autopilot's own settings as
    // if they were the car's.
    if (auto* on = car.GetComponent<Autopilot>(); on && on->driver_) {
        if (cruiseKmh) on->cruise = *cruiseKmh;
        return true;
    }
    auto* source = car.world().FindObjectOfType<AutopilotRouteSource>();
    if (!source) {
        error = "this scene has no route for the autopilot";
        return false;
    }
    std::optional<AutopilotRoute> route = source->RouteFor(car);
    // A route without waypoints is refused, since the nearest-waypoint search would have nothing
    // to choose from.
    if (!route || !route->waypoints || route->waypoints->transform().childCount() == 0) {
        error = "no level with a route is being played";
        return false;
    }
    auto& ap = car.AddComponent<Autopilot>();
    ap.route = std::move(*route);
    // The caller's speed wins over the route's, and the route's over the component's default.
    if (ap.route.cruise > 0) ap.cruise = ap.route.cruise;
    if (cruiseKmh) ap.cruise = *cruiseKmh;
    ap.driver_ = car.GetComponent<ht::AIDriver>();
    if (ap.driver_) {
        ht::AIDriver& d = *ap.driver_;
        // Saved before anything on the driver is changed, including its enabled state, so that
        // Release can restore it. The values are matched to the fields by position, so their order
        // matters.
        ap.saved_ = {d.waypointContainer, d.loop,  d.nextWaypointPassRadius,
                     d.maxSpeed,          d.mode,  d.currentWaypoint,
                     d.enabled(),         d.racing};
        d.SetEnabled(true);
    } else {
        ap.driver_ = &car.AddComponent<ht::AIDriver>();
        ap.ownDriver_ = true;
    }
    // Remembered only if it was switched on, so Release does not enable a control that was already
    // off.
    if (auto* player = car.GetComponent<ht::PlayerCarControl>(); player && player->enabled()) {
        player->SetEnabled(false);
        ap.playerControl_ = player;
    }
    ht::AIDriver& d = *ap.driver_;
    d.mode = ht::AIDriver::FollowWaypoints;
    d.waypointContainer = ap.route.waypoints;
    d.loop = ap.route.loop;
    d.nextWaypointPassRadius = ap.route.passRadius;
    d.racing = ap.route.racing;
    // Needs ap.route to be set, because the search reads it.
    d.currentWaypoint = ap.WaypointFrom(car.transform().position());
    d.maxSpeed = ap.cruise;
    return true;
}

void Autopilot::Release(ht::GameObject& car) {
    auto* ap = car.GetComponent<Autopilot>();
    if (!ap || !ap->driver_) return;
    // A driver added by Engage is removed; one the car already had gets its saved settings back.
    if (ap->ownDriver_) {
        car.world().DestroyComponent(*ap->driver_);
    } else {
        ht::AIDriver& d = *ap->driver_;
        d.waypointContainer = ap->saved_.waypoints;
        d.loop = ap->saved_.loop;
        d.nextWaypointPassRadius = ap->saved_.passRadius;
        d.maxSpeed = ap->saved_.maxSpeed;
        d.mode = ap->saved_.mode;
        d.currentWaypoint = ap->saved_.currentWaypoint;
        d.racing = ap->saved_.racing;
        d.SetEnabled(ap->saved_.enabled);
    }
    if (ap->playerControl_) ap->playerControl_->SetEnabled(true);
    // Cleared before the component is destroyed, so a repeated Release stops at the check above
    // and OnDestroy has nothing left to use.
    ap->driver_ = nullptr;
    ap->playerControl_ = nullptr;
    car.world().DestroyComponent(*ap);
}

void Autopilot::OnDestroy() {
    // Destroyed with its car or its scene: nothing to give back.
    driver_ = nullptr;
    playerControl_ = nullptr;
}

// A route may bring its own rule. Otherwise the nearest waypoint in a straight line wins, and the
// earlier one on a tie.
int Autopilot::WaypointFrom(const ht::Vec3& position) const {
    if (route.waypointFrom) return route.waypointFrom(position);
    const auto& wps = route.waypoints->transform().children();
    int best = 0;
    float bestDistance = 1e30f;
    for (std::size_t i = 0; i < wps.size(); ++i) {
        float d = glm::length(wps[i]->position() - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void Autopilot::FixedUpdate() {
    if (!driver_ || !route.waypoints || route.waypoints->destroyed()) return;
    ht::Vec3 pos = transform().position();
    auto* rb = gameObject().GetComponent<ht::Rigidbody>();
    ht::Vec3 velocity = rb ? rb->velocity : ht::Vec3(0.f);
    // The step moved the car by about its new velocity; anything much further was a respawn.
    if (lastPosition_ &&
        glm::length(pos - (*lastPosition_ + velocity * world().time().fixedDeltaTime)) > kPutBackDistance)
        driver_->currentWaypoint = WaypointFrom(pos);
    lastPosition_ = pos;
    // The route's pace can slow the car down but not push it past the cruise speed.
    driver_->maxSpeed = route.pace ? std::min(cruise, route.pace(pos)) : cruise;
    if (route.chase) {
        driver_->derby = true;
        // It leans on a car it has rammed for a few seconds before backing off (a held push hurts).
        driver_->stuckTime = kShoveSeconds * 2;
        driver_->target = route.chase(pos);
        // With nobody to chase, the car goes back to its waypoints.
        driver_->mode = driver_->target ? ht::AIDriver::ChaseTarget : ht::AIDriver::FollowWaypoints;
    }
}

void AutopilotAtStart::Describe(ht::TypeBuilder<AutopilotAtStart>& t) {
    t.Field("introSeconds", &AutopilotAtStart::introSeconds);
}

AutopilotAtStart& AutopilotAtStart::AddTo(ht::World& world) {
    ht::GameObject& o = world.CreateObject("AutopilotAtStart");
    world.DontDestroyOnLoad(o);
    return o.AddComponent<AutopilotAtStart>();
}

void AutopilotAtStart::Update() {
    ht::World& w = world();
    // Counting loads rather than comparing names also catches a reload of the same scene.
    if (w.sceneLoadCount() != scene_) {
        scene_ = w.sceneLoadCount();
        engaged_ = false;
        introShown_ = 0;
    }
    if (engaged_) return;
    if (ht::GameObject* skip = w.Find("SkipButton"); skip && skip->activeInHierarchy()) {
        // Unscaled time keeps counting when the game's time scale is zero. Once the limit is
        // passed, the button is clicked on each update until it is no longer active.
        introShown_ += w.time().unscaledDeltaTime;
        if (introShown_ >= introSeconds)
            if (auto* button = skip->GetComponent<ht::Button>()) button->Click();
        return;
    }
    ht::GameObject* car = w.FindWithTag("Player");
    if (!car || !car->GetComponent<ht::CarController>()) return;
    std::string error;
    // A failure is not logged: the route may not be ready yet, and the next update tries again.
    engaged_ = Autopilot::Engage(*car, std::nullopt, error);
    if (engaged_) ht::Log::Info("Autopilot: driving '{}'", car->name);
}

}  // namespace game
