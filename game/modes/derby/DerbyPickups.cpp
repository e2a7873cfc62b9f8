/*
 * Runs the derby arena's moving objects, mostly with timed tweens and coroutines. A rocket goes
 * from SetUp through a hop and a climb to homing flight, and its blast ends that path through one
 * latch, exploded_. The rocket pickup and the coins share a cycle of being taken, hiding, waiting,
 * moving and showing again. Coins go through their parent, which records the holder of each place
 * so that two coins do not land on one. The boundary and the heart are each driven by a single
 * tween begun in CallStart.
 */
#include "game/modes/derby/DerbyPickups.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/core/Keys.h"
#include "game/modes/derby/ObjectWatch.h"

#include <cmath>

namespace game {
namespace {

// RocketTarget is a plain interface rather than a component type, so each component is tried with
// dynamic_cast and the first that implements it wins. Null means there is nothing to hurt.
RocketTarget* TargetOn(ht::GameObject* obj) {
    if (!obj) return nullptr;
    for (const auto& c : obj->components())
        if (auto* t = dynamic_cast<RocketTarget*>(c.get())) return t;
    return nullptr;
}

// Points within about a millimetre of each other give no direction to normalise, so the caller's
// rotation is kept. Within about 8 degrees of vertical the up vector switches to z, because a look
// rotation breaks down when up is parallel to the direction. The default climb, straight up by
// 2.5, takes that case.
ht::Quat Facing(const ht::Vec3& from, const ht::Vec3& to, const ht::Quat& otherwise) {
    ht::Vec3 d = to - from;
    if (glm::dot(d, d) < 1e-6f) return otherwise;
    return glm::quatLookAtLH(glm::normalize(d),
                             std::fabs(glm::normalize(d).y) > 0.99f ? ht::Vec3(0, 0, 1) : ht::Vec3(0, 1, 0));
}

}  // namespace

// ---- Rocket

void Rocket::Describe(ht::TypeBuilder<Rocket>& t) {
    t.Field("speed", &Rocket::speed)
        .Field("checkMove", &Rocket::checkMove)
        .Field("posRocketLeft", &Rocket::posRocketLeft)
        .Field("posRocketRight", &Rocket::posRocketRight)
        .Field("target", &Rocket::target)
        .Op("Hint", &Rocket::Hint);
}

void Rocket::Start() {
    if (!box) box = gameObject().GetComponent<ht::BoxCollider>();
}

// Starts the launch: 0.2 s of sideways hop, then Climb for 0.5 s, and only then does checkMove let
// Update steer. The box is fetched here as well as in Start, so SetUp does not depend on Start
// having run.
void Rocket::SetUp(ht::GameObject* aim, bool moveLeft) {
    Watch(target, aim);
    if (!box) box = gameObject().GetComponent<ht::BoxCollider>();
    ht::Vec3 hop = transform().position() + (moveLeft ? posRocketLeft : posRocketRight);
    world().tweens().Move(gameObject(), hop, 0.2f).OnComplete([this] { Climb(); });
}

// The launch point is read once, as the climb begins, so the rocket does not follow it if it moves
// during the half second.
void Rocket::Climb() {
    if (exploded_) return;
    ht::Vec3 to = launchPoint ? launchPoint->position() : transform().position() + ht::Vec3(0, 2.5f, 0);
    transform().SetRotation(Facing(transform().position(), to, transform().rotation()));
    world().tweens().Move(gameObject(), to, 0.5f).OnComplete([this] {
        if (!exploded_) checkMove = true;
    });
}

void Rocket::Update() {
    if (!checkMove) return;
    ht::Transform& t = transform();
    // Without a target the rotation is left alone and the rocket flies straight on.
    if (target) t.SetRotation(Facing(t.position(), target->transform().position(), t.rotation()));
    t.SetPosition(t.position() + t.forward() * (speed * static_cast<float>(world().time().deltaTime)));
}

// Hint comes before the hit is reported, so the rocket already counts as exploded while the car
// reacts, and one rocket reports at most one hit. Objects with other tags do not set it off.
void Rocket::OnTriggerEnter(ht::GameObject& other) {
    if (exploded_) return;
    RocketTarget* hit = nullptr;
    if (other.tag == "opponent") {
        Hint();
        hit = TargetOn(&other);
    } else if (other.tag == "opponent3") {
        Hint();
        // For this tag the RocketTarget is looked for two levels above the object touched. With no
        // grandparent the rocket still explodes but reports no hit.
        ht::Transform* parent = other.transform().parent();
        ht::Transform* grand = parent ? parent->parent() : nullptr;
        if (grand && grand->parent()) {
            hit = TargetOn(&grand->gameObject());
        } else if (grand) {
            hit = TargetOn(&grand->gameObject());
        }
    } else {
        return;
    }
    if (hit) hit->HitDameRocket();
}

void Rocket::Hint() {
    if (exploded_) return;
    // Set before anything else, this makes later calls, triggers and climb callbacks do nothing.
    // It matters because the object lives on for a second after the blast.
    exploded_ = true;
    if (box) box->SetEnabled(false);
    if (rocket) rocket->SetActive(false);
    if (explode) explode->SetActive(true);
    checkMove = false;
    world().tweens().Cancel(gameObject());
    // The blast shoves every car near it away, harder the nearer.
    const ht::Vec3 at = transform().position();
    for (ht::CarController* car : ht::CarController::ActiveCars()) {
        // The list of active cars is static and not tied to one world, so cars of other worlds are
        // skipped.
        if (&car->world() != &world()) continue;
        auto* rb = car->gameObject().GetComponent<ht::Rigidbody>();
        if (!rb) continue;
        ht::Vec3 away = rb->position() - at;
        float d = glm::length(away);
        if (d > kBlastRadius) continue;
        // Closer than 0.1 m the direction is unreliable, and at zero it would divide by zero, so a
        // fixed one is used.
        ht::Vec3 dir = d > 0.1f ? away / d : ht::Vec3(0, 0, 1);
        // The push fades linearly to nothing at the radius: a car 4.5 m away gets 5 * (1 - 4.5 /
        // 9) = 2.5 m/s times the direction with its 0.6 of lift.
        rb->AddVelocityChangeAtPosition((dir + ht::Vec3(0, 0.6f, 0)) * (kBlastPush * (1 - d / kBlastRadius)),
                                        rb->position() + ht::Vec3(0, 0.3f, 0));
    }
    world().Destroy(gameObject(), 1.0);
}

void Rocket::OnDestroy() {
    // Pairs with the Watch in SetUp, which was handed the target field itself.
    Unwatch(target);
}

// ---- BulletDerby

void BulletDerby::Describe(ht::TypeBuilder<BulletDerby>& t) {
    t.Field("listPos", &BulletDerby::listPos)
        .Field("listChild", &BulletDerby::listChild)
        .Property("taken", [](const BulletDerby& b) { return ht::Value(b.taken()); })
        .Op("Hint", &BulletDerby::Hint)
        .Op("CallStart", &BulletDerby::CallStart);
}

void BulletDerby::Start() {
    if (!box) box = gameObject().GetComponent<ht::BoxCollider>();
    if (!mesh) mesh = gameObject().GetComponent<ht::MeshRenderer>();
    // The places are rebuilt from parentCoin's children, replacing whatever listPos held.
    listPos.clear();
    if (parentCoin)
        for (ht::Transform* c : parentCoin->children())
            listPos.push_back(c);
    CallStart();
}

void BulletDerby::Update() {
    // A slow turn, so it reads as a pickup.
    transform().Rotate(ht::Vec3(0, 90 * static_cast<float>(world().time().deltaTime), 0));
}

// Nothing rules out the present place, so the pickup may come back where it was.
void BulletDerby::MoveToRandomPlace() {
    if (listPos.empty()) return;
    ht::Transform* to =
        listPos[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(listPos.size())))];
    transform().SetPosition(to->position());
}

void BulletDerby::CallStart() {
    MoveToRandomPlace();
}

void BulletDerby::Hint() {
    // Lets only one Reset wait at a time.
    if (taken_) return;
    taken_ = true;
    if (box) box->SetEnabled(false);
    if (mesh) mesh->visible = false;
    for (ht::GameObject* c : listChild)
        if (c) c->SetActive(false);
    StartCoroutine(Reset());
}

ht::Coroutine BulletDerby::Reset() {
    co_await ht::WaitForSeconds(kBackAfter);
    // Moved while still hidden and without its collider, so it neither shows nor can be taken at
    // the old place.
    MoveToRandomPlace();
    taken_ = false;
    if (box) box->SetEnabled(true);
    if (mesh) mesh->visible = true;
    for (ht::GameObject* c : listChild)
        if (c) c->SetActive(true);
}

// ---- Coins

void CoinDerby::Describe(ht::TypeBuilder<CoinDerby>& t) {
    t.Field("number", &CoinDerby::number).Op("Reset", &CoinDerby::Reset);
}

void CoinDerby::Reset() {
    if (parentCoin) parentCoin->ResetCoin(&gameObject());
}

void CoinDerby::Update() {
    transform().Rotate(ht::Vec3(0, 120 * static_cast<float>(world().time().deltaTime), 0));
}

void CoinDerbyParent::Describe(ht::TypeBuilder<CoinDerbyParent>& t) {
    t.Field("coin", &CoinDerbyParent::coin)
        .Field("listPos", &CoinDerbyParent::listPos)
        .Field("listCoin", &CoinDerbyParent::listCoin)
        .Op("CallStart", &CoinDerbyParent::CallStart);
}

void CoinDerbyParent::Start() {
    listPos.assign(transform().children().begin(), transform().children().end());
    // Entry i of listCoin stands for place i of listPos, so the two must stay the same length.
    listCoin.assign(listPos.size(), nullptr);
    CallStart();
}

// Picks evenly among the free places by counting past the occupied ones. With places A, null, B,
// null, null there are 3 free; a pick of 1 skips index 1 and takes index 3, which is stored in the
// coin's number so that ResetCoin can find the entry again.
void CoinDerbyParent::PutInFreePlace(ht::GameObject& c) {
    int free = 0;
    for (ht::GameObject* e : listCoin)
        free += e == nullptr;
    if (free == 0) return;  // more coins than places: the level check keeps this from happening
    int pick = world().random().Range(0, free);
    for (std::size_t i = 0; i < listCoin.size(); ++i) {
        if (listCoin[i]) continue;
        if (pick-- > 0) continue;
        listCoin[i] = &c;
        c.transform().SetPosition(listPos[i]->position());
        if (auto* cd = c.GetComponent<CoinDerby>()) cd->number = static_cast<int>(i);
        return;
    }
}

void CoinDerbyParent::CallStart() {
    // A second run would give each coin another entry while its old one still counted as occupied.
    if (started_) return;
    started_ = true;
    for (ht::GameObject* c : coin)
        if (c) PutInFreePlace(*c);
}

void CoinDerbyParent::ResetCoin(ht::GameObject* c) {
    // An inactive coin is already waiting to come back, so taking it twice starts no second wait.
    if (!c || !c->activeSelf()) return;
    c->SetActive(false);
    // The place is freed only if it is still recorded as this coin's; number is -1 until a coin is
    // first placed. Freeing it before the wait lets another returning coin use it.
    if (auto* cd = c->GetComponent<CoinDerby>(); cd && cd->number >= 0 &&
                                                 cd->number < static_cast<int>(listCoin.size()) &&
                                                 listCoin[static_cast<std::size_t>(cd->number)] == c)
        listCoin[static_cast<std::size_t>(cd->number)] = nullptr;
    StartCoroutine(CallReset(c));
}

ht::Coroutine CoinDerbyParent::CallReset(ht::GameObject* c) {
    co_await ht::WaitForSeconds(kBackAfter);
    PutInFreePlace(*c);
    c->SetActive(true);
}

// ---- BoxWarning

void BoxWarning::Describe(ht::TypeBuilder<BoxWarning>& t) {
    t.Field("currentOffset", &BoxWarning::currentOffset)
        .Field("scaleStart", &BoxWarning::scaleStart)
        .Property("shrinking", [](const BoxWarning& b) { return ht::Value(b.shrinking()); })
        .Op("CallStart", &BoxWarning::CallStart);
}

void BoxWarning::Awake() {
    m_transform = &transform();
    // Taken before any shrinking, since CallStart needs the original height.
    scaleStart = transform().localScale;
    if (auto* r = gameObject().GetComponent<ht::MeshRenderer>()) m_material = r->material();
}

void BoxWarning::Update() {
    currentOffset += static_cast<float>(world().time().deltaTime);
    if (currentOffset >= 1) currentOffset = 0;
    if (m_material) m_material->SetTextureOffset("_MainTex", ht::Vec2(1.6f, currentOffset));
}

void BoxWarning::CallStart() {
    if (shrinking_) return;
    shrinking_ = true;
    // Only x and z go to zero; the height stays, so the boundary closes inwards without sinking.
    world().tweens().Scale(gameObject(), ht::Vec3(0, scaleStart.y, 0), Keys::TimeWarning).OnComplete([this] {
        gameObject().SetActive(false);
    });
}

// Tests in the box's own space, where its sides lie at 0.5 whatever its scale. At an x scale of 40
// that is 20 m from the centre, and 10 m once shrunk to 20. Height is ignored.
bool BoxWarning::Contains(const ht::Vec3& p) const {
    ht::Vec3 local = transform().InverseTransformPoint(p);
    return std::fabs(local.x) <= 0.5f && std::fabs(local.z) <= 0.5f;
}

// ---- HeartControll

void HeartControll::Describe(ht::TypeBuilder<HeartControll>& t) {
    t.Field("height", &HeartControll::height)
        .Field("time", &HeartControll::time)
        .Op("CallDistroy", &HeartControll::CallDistroy);
}

// The heart starts height above pos and comes down to pos.y; the defaults cover 50 m in 5 s.
void HeartControll::CallStart(ht::Vec3 pos) {
    transform().SetPosition(pos + ht::Vec3(0, height, 0));
    world().tweens().MoveY(gameObject(), pos.y, time);
}

void HeartControll::CallDistroy() {
    world().Destroy(gameObject());
}

}  // namespace game
