/*
 * Builds the derby arena's objects in code: car labels, pickups, rockets and opponent cars. Each
 * template function returns a factory that creates a fresh object at a given pose, assembled from
 * the small Root, Part, Trigger and Draw helpers, and hands its behaviour component pointers to
 * the parts it works with. Opponents take two steps: SpawnDerbyOpponent makes the car and its
 * driver, then PutOnArenaRoute gives that driver a route and speed from the level record. A
 * label's health travels through an Image's fillAmount, which LabelBar turns into the size and
 * colour of a box.
 */
#include "game/modes/derby/DerbyArenaObjects.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/effects/EngineSound.h"
#include "game/effects/ImpactSound.h"
#include "game/effects/Puffs.h"
#include "game/modes/common/FollowTarget.h"
#include "game/modes/derby/DerbyCars.h"
#include "game/modes/derby/DerbyDamage.h"
#include "game/modes/derby/DerbyLayers.h"
#include "game/modes/derby/DerbyMeshes.h"
#include "game/modes/derby/DerbyPickups.h"
#include "game/modes/derby/LevelDataDerbyModeScript.h"

#include <cmath>

namespace game {
namespace {

// Takes shared ownership of mesh and material, and returns the renderer so callers can switch off
// shadows or keep a pointer to it.
ht::MeshRenderer& Draw(ht::GameObject& o, std::shared_ptr<ht::Mesh> mesh, std::shared_ptr<ht::Material> mat) {
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.materials.push_back(std::move(mat));
    return r;
}

// The offset is in the parent's space, unlike Root, which places its object in world space.
ht::GameObject& Part(ht::World& w, ht::GameObject& parent, const std::string& name, const ht::Vec3& at) {
    auto& o = w.CreateObject(name, &parent.transform());
    o.transform().localPosition = at;
    return o;
}

ht::GameObject& Root(ht::World& w, const std::string& name, const ht::Vec3& pos, const ht::Quat& rot) {
    auto& o = w.CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetRotation(rot);
    return o;
}

// A trigger reports overlaps without pushing back, so cars drive through pickups instead of
// hitting them.
ht::BoxCollider& Trigger(ht::GameObject& o, const ht::Vec3& size) {
    auto& box = o.AddComponent<ht::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return box;
}

// A heart in two lobes and a point, standing up.
std::shared_ptr<ht::Mesh> HeartMesh() {
    // Built on the first call and shared by every heart after that, so changing it would alter all
    // of them.
    static const std::shared_ptr<ht::Mesh> mesh = [] {
        auto m = std::make_shared<ht::Mesh>();
        m->name = "Heart";
        const ht::Color red(0.95f, 0.15f, 0.25f, 1);
        // The 45 degree turn about z stands each box on a corner: two side by side form the lobes,
        // and the lower one supplies the point.
        const ht::Quat tilt = glm::angleAxis(glm::radians(45.f), ht::Vec3(0, 0, 1));
        AddBox(*m, ht::Vec3(-0.3f, 0.15f, 0), tilt, ht::Vec3(0.7f, 0.7f, 0.4f), red);
        AddBox(*m, ht::Vec3(0.3f, 0.15f, 0), tilt, ht::Vec3(0.7f, 0.7f, 0.4f), red);
        // Slightly thinner than the lobes, 0.38 against 0.4, so the overlapping front faces do not
        // lie in the same plane.
        AddBox(*m, ht::Vec3(0, -0.2f, 0), tilt, ht::Vec3(0.75f, 0.75f, 0.38f), red);
        m->RecalculateNormals();
        return m;
    }();
    return mesh;
}

// Turns slowly and bobs, so a pickup reads as one.
class Spin : public ht::Component {
    HT_COMPONENT(Spin)
  public:
    float degreesPerSecond = 90;
    static void Describe(ht::TypeBuilder<Spin>&) {}

  protected:
    void Update() override {
        // Scaling by deltaTime keeps the speed independent of frame rate: at 90 degrees per second
        // a full turn takes four seconds.
        transform().Rotate(ht::Vec3(0, degreesPerSecond * static_cast<float>(world().time().deltaTime), 0));
    }
};

}  // namespace

// Mirrors the source Image's fill fraction onto the box in the world. It runs in LateUpdate, so a
// value written during the same frame's Update is already seen.
void LabelBar::LateUpdate() {
    if (!source || !fill) return;
    float f = std::clamp(source->fillAmount, 0.f, 1.f);
    // The exact comparison is enough because shown_ holds a copy of the last clamped value; an
    // unchanged bar costs no transform or material write.
    if (f == shown_) return;
    shown_ = f;
    // The fill shrinks from the right, its left end fixed.
    fill->localScale = ht::Vec3(std::max(f, 0.001f), 1, 1);
    // At f = 0.5 the 1.6 wide box is 0.8 wide and centred at -0.4, so it spans -0.8 to 0 and the
    // left end stays put. The 0.8 is half the fill's full width and must change with it.
    fill->localPosition = ht::Vec3(-0.8f * (1 - f), 0, 0.015f);
    // The colour function takes a whole percentage, so 0.456 is rounded to 46.
    if (fillMaterial) fillMaterial->SetColor(DerbyHealthColour(static_cast<int>(std::lround(f * 100))));
}

DerbyCarTemplate DerbyLabelTemplate() {
    return [](ht::World& w, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
        ht::World::BuildScope scope(w);
        auto& label = Root(w, "PositionPanel", pos, rot);
        auto& follow = label.AddComponent<FollowTarget>();
        follow.distance = ht::Vec3(0, -2.6f, 0);
        auto& back = Part(w, label, "Back", ht::Vec3(0.f));
        Draw(back, BoxMesh("LabelBack", ht::Vec3(1.7f, 0.26f, 0.02f), ht::Color::White()),
             PlainMaterial("LabelBack", ht::Color(0.05f, 0.05f, 0.08f, 0.85f), "Unlit/Transparent"))
            .castShadows = false;
        // The z offset lifts the fill in front of the backing. LabelBar rewrites the whole local
        // position, so it repeats the same 0.015.
        auto& fill = Part(w, label, "Fill", ht::Vec3(0, 0, 0.015f));
        auto mat = PlainMaterial("LabelFill", DerbyHealthColour(100), "Unlit");
        Draw(fill, BoxMesh("LabelFill", ht::Vec3(1.6f, 0.18f, 0.02f), ht::Color::White()), mat).castShadows =
            false;
        // This Image only carries the health fraction: FollowTarget receives it as HealthImage and
        // LabelBar reads it, while the two boxes do the drawing.
        auto& image = label.AddComponent<ht::Image>();
        image.type = ht::Image::ImageType::Filled;
        follow.HealthImage = &image;
        auto& bar = label.AddComponent<LabelBar>();
        bar.source = &image;
        bar.fill = &fill.transform();
        // A raw pointer: the fill's renderer holds the shared reference that keeps the material
        // alive, so replacing it there means updating this too.
        bar.fillMaterial = mat.get();
        return label;
    };
}

DerbyCarTemplate DerbyHealthTemplate() {
    return [](ht::World& w, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
        ht::World::BuildScope scope(w);
        auto& heart = Root(w, "HealthPickup", pos, rot);
        heart.tag = "life";
        heart.layer = kPickupLayer;
        Trigger(heart, ht::Vec3(2.4f, 2.4f, 2.4f));
        auto& model = Part(w, heart, "Model", ht::Vec3(0, 0.4f, 0));
        Draw(model, HeartMesh(), PlainMaterial("Heart", ht::Color::White()));
        // Only the model child spins; the trigger sits on the root and keeps its orientation.
        model.AddComponent<Spin>();
        heart.AddComponent<HeartControll>();
        return heart;
    };
}

DerbyCarTemplate DerbyCoinTemplate() {
    return [](ht::World& w, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
        ht::World::BuildScope scope(w);
        auto& coin = Root(w, "Coin", pos, rot);
        coin.tag = "Coin";
        coin.layer = kPickupLayer;
        Trigger(coin, ht::Vec3(2, 2, 2));
        auto mat = PlainMaterial("DerbyCoin", ht::Color(1, 0.8f, 0.15f, 1));
        mat->SetColor("_EmissionColor", ht::Color(0.35f, 0.25f, 0, 1));
        Draw(coin, BoxMesh("DerbyCoin", ht::Vec3(1, 1, 0.15f), ht::Color::White()), mat);
        coin.AddComponent<CoinDerby>();
        return coin;
    };
}

DerbyCarTemplate DerbyRocketPickupTemplate() {
    return [](ht::World& w, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
        ht::World::BuildScope scope(w);
        auto& pickup = Root(w, "RocketPickup", pos, rot);
        pickup.tag = "BulletRocket";
        pickup.layer = kPickupLayer;
        auto& box = Trigger(pickup, ht::Vec3(2.2f, 2.2f, 2.2f));
        auto& r = Draw(pickup, BoxMesh("RocketCrate", ht::Vec3(1.2f, 0.8f, 1.2f), ht::Color::White()),
                       PlainMaterial("RocketCrate", ht::Color(0.25f, 0.45f, 0.25f, 1)));
        auto& nose = Part(w, pickup, "Rocket", ht::Vec3(0, 0.75f, 0));
        Draw(nose, BoxMesh("RocketIcon", ht::Vec3(0.25f, 0.25f, 1.3f), ht::Color::White()),
             PlainMaterial("RocketIcon", ht::Color(0.9f, 0.2f, 0.15f, 1)));
        auto& b = pickup.AddComponent<BulletDerby>();
        // The crate's renderer and trigger sit on the root, while the rocket on top is a separate
        // child, so BulletDerby needs all three to reach the whole pickup.
        b.box = &box;
        b.mesh = &r;
        b.listChild = {&nose};
        return pickup;
    };
}

DerbyCarTemplate DerbyRocketTemplate() {
    return [](ht::World& w, const ht::Vec3& pos, const ht::Quat& rot) -> ht::GameObject& {
        ht::World::BuildScope scope(w);
        auto& r = Root(w, "Rocket", pos, rot);
        // Much wider than the 0.22 body, so a rocket passing close to a target still touches it.
        auto& box = Trigger(r, ht::Vec3(0.8f, 0.8f, 1.6f));
        auto& model = Part(w, r, "Model", ht::Vec3(0.f));
        auto mat = PlainMaterial("Rocket", ht::Color(0.85f, 0.85f, 0.9f, 1));
        Draw(model, BoxMesh("Rocket", ht::Vec3(0.22f, 0.22f, 1.1f), ht::Color::White()), mat);
        // The nose is at +z: the 1.1 long body ends at 0.55 and the tip starts at 0.5, overlapping
        // slightly so no gap shows. The trail sits behind at -0.7.
        auto& tip = Part(w, model, "Tip", ht::Vec3(0, 0, 0.6f));
        Draw(tip, BoxMesh("RocketTip", ht::Vec3(0.16f, 0.16f, 0.2f), ht::Color::White()),
             PlainMaterial("RocketTip", ht::Color(0.9f, 0.15f, 0.1f, 1)));
        auto& trail = Part(w, model, "Trail", ht::Vec3(0, 0, -0.7f));
        trail.AddComponent<PuffEmitter>().Apply(puffs::kRocketTrail);
        // Parented to the root rather than the model, so the model and its trail can be hidden
        // while the explosion stays visible.
        auto& boom = Part(w, r, "Explode", ht::Vec3(0.f));
        boom.AddComponent<PuffEmitter>().Apply(puffs::kExplosion);
        // Kept inactive until it is needed; Rocket gets the pointer below as explode.
        boom.SetActive(false);
        auto& rocket = r.AddComponent<Rocket>();
        rocket.box = &box;
        rocket.rocket = &model;
        rocket.explode = &boom;
        return r;
    };
}

ht::GameObject& SpawnDerbyOpponent(ht::World& w, int index, const ht::Vec3& pos, const ht::Quat& rot,
                                   ht::Transform* listener) {
    ht::World::BuildScope scope(w);
    ht::GameObject& car = ht::SpawnCar(w, index, pos, rot);
    car.tag = "opponent";
    car.layer = kComputerCarLayer;
    // The driver has no waypoints yet; PutOnArenaRoute supplies them along with the target and
    // speed.
    auto& ai = car.AddComponent<ht::AIDriver>();
    ai.derby = true;
    ai.loop = true;
    car.AddComponent<aiDerbyScript>();
    auto& engine = car.AddComponent<EngineSound>();
    engine.volume = 0.35f;
    // Stored as a plain pointer, so the listener's transform has to outlive the car or be
    // replaced.
    engine.listener = listener;
    car.AddComponent<ImpactSound>();
    return car;
}

void PutOnArenaRoute(ht::GameObject& car, const LevelDataDerbyModeScript& record, std::size_t slot,
                     ht::GameObject* target) {
    auto* ai = car.GetComponent<ht::AIDriver>();
    // A car without a driver, or a slot past the last route, is left exactly as it was: with three
    // routes, slots 0 to 2 are accepted.
    if (!ai || slot >= record.waypoints.size()) return;
    ai->waypointContainer = record.waypoints[slot];
    ai->mode = ht::AIDriver::FollowWaypoints;
    ai->target = target;
    // Set again here, as is loop, so the result does not depend on how the car was spawned.
    ai->derby = true;
    ai->maxSpeed = static_cast<float>(record.Aispeed);
    ai->nextWaypointPassRadius = static_cast<float>(record.nextwaypoinypassRadius);
    ai->loop = true;
    // Restarts at the first waypoint, since an index left from a longer route could lie past the
    // end of this one.
    ai->currentWaypoint = 0;
}

}  // namespace game
