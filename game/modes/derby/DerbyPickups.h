#pragma once
// The arena objects both derbies share: the homing rocket, the rocket pickup that comes back elsewhere, the
// coins that move to a free place after being taken, the shrinking striped boundary and the dropping heart.
// They call back only into whatever takes a rocket hit (RocketTarget), so the online match's cars can use
// them as the offline ones do.

#include "engine/core/Component.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Render.h"

#include <vector>

namespace game {

// A car that a rocket can hurt (the offline and the online computer cars).
class RocketTarget {
  public:
    virtual ~RocketTarget() = default;
    virtual void HitDameRocket() = 0;
};

class Rocket : public ht::Component {
    HT_COMPONENT(Rocket)
  public:
    ht::GameObject* explode = nullptr;
    ht::GameObject* rocket = nullptr;
    ht::GameObject* target = nullptr;  // cleared when the car goes
    float speed = 30;
    bool checkMove = false;
    ht::Vec3 posRocketLeft{-1.1f, -0.35f, 0.3f};
    ht::Vec3 posRocketRight{1.1f, -0.35f, 0.3f};
    ht::BoxCollider* box = nullptr;
    // Where the rocket climbs to before it flies (the launching car's launch point); null: 2.5 m above
    // where it was created.
    ht::Transform* launchPoint = nullptr;
    static constexpr float kBlastRadius = 9;  // metres
    static constexpr float kBlastPush = 5;    // m/s at the centre

    void SetUp(ht::GameObject* target, bool moveLeft);
    void SetUp(ht::Transform* target, bool moveLeft) {
        SetUp(target ? &target->gameObject() : nullptr, moveLeft);
    }
    void Hint();
    void OnTriggerEnter(ht::GameObject& other) override;
    static void Describe(ht::TypeBuilder<Rocket>& t);

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Climb();
    bool exploded_ = false;
};

// The rocket pickup (tag "BulletRocket").
class BulletDerby : public ht::Component {
    HT_COMPONENT(BulletDerby)
  public:
    ht::Transform* parentCoin = nullptr;
    std::vector<ht::Transform*> listPos;
    std::vector<ht::GameObject*> listChild;
    ht::BoxCollider* box = nullptr;
    ht::MeshRenderer* mesh = nullptr;
    static constexpr double kBackAfter = 15;

    void CallStart();
    void Hint();
    bool taken() const { return taken_; }
    static void Describe(ht::TypeBuilder<BulletDerby>& t);

  protected:
    void Start() override;
    void Update() override;

  private:
    ht::Coroutine Reset();
    void MoveToRandomPlace();
    bool taken_ = false;
};

class CoinDerbyParent;

// One coin (tag "Coin").
class CoinDerby : public ht::Component {
    HT_COMPONENT(CoinDerby)
  public:
    CoinDerbyParent* parentCoin = nullptr;
    int number = -1;

    void Reset();
    static void Describe(ht::TypeBuilder<CoinDerby>& t);

  protected:
    void Update() override;
};

// The coin places (its children) and the coins that move among them.
class CoinDerbyParent : public ht::Component {
    HT_COMPONENT(CoinDerbyParent)
  public:
    std::vector<ht::GameObject*> coin;
    std::vector<ht::Transform*> listPos;
    std::vector<ht::GameObject*> listCoin;  // one entry per place: the coin lying there, or null
    static constexpr double kBackAfter = 10;

    void CallStart();
    void ResetCoin(ht::GameObject* coin);
    static void Describe(ht::TypeBuilder<CoinDerbyParent>& t);

  protected:
    void Start() override;

  private:
    ht::Coroutine CallReset(ht::GameObject* coin);
    void PutInFreePlace(ht::GameObject& coin);
    bool started_ = false;
};

// The striped boundary round the arena: its stripes scroll once a second; CallStart shrinks it to nothing
// over the match's warning time, then hides it.
class BoxWarning : public ht::Component {
    HT_COMPONENT(BoxWarning)
  public:
    ht::Material* m_material = nullptr;
    ht::Transform* m_transform = nullptr;
    ht::Vec3 scaleStart{1.f};
    float currentOffset = 0;

    void CallStart();
    bool shrinking() const { return shrinking_; }
    // Whether a point lies inside the boundary as it stands now (on the plan).
    bool Contains(const ht::Vec3& worldPoint) const;
    static void Describe(ht::TypeBuilder<BoxWarning>& t);

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool shrinking_ = false;
};

class HeartControll : public ht::Component {
    HT_COMPONENT(HeartControll)
  public:
    float height = 50;
    float time = 5;

    void CallStart(ht::Vec3 pos);
    void CallDistroy();
    static void Describe(ht::TypeBuilder<HeartControll>& t);
};

}  // namespace game
