/*
 * Builds a small scene from generated meshes: ground, a raised track, coins, a car, a camera and,
 * if asked for, a HUD. The helpers make geometry and objects, BuildDemoScene places them, and the
 * two components move them on each update. DemoDriver links input to the car, the camera and the
 * speed bar. The DemoScene returned holds plain pointers to objects made in the world, so they are
 * of use only as long as those objects exist.
 */
#include "frontend/DemoScene.h"

#include <cmath>

namespace ht::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a rectangle from its centre and two half edges. It faces along cross(u, v), so swapping u
// and v turns it over. Each quad has four vertices of its own, which keeps edges sharp and colours
// separate; with base 4 the indices are 4, 5, 6 and 4, 6, 7.
void AddQuad(Mesh& m, Vec3 c, Vec3 u, Vec3 v, Color color) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    Vec3 n = glm::normalize(glm::cross(u, v));
    for (Vec3 p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uvs.push_back({0, 0});
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Spins about its up axis.
class DemoSpinner : public Component {
    HT_COMPONENT(DemoSpinner)
  public:
    float degreesPerSecond = 120;

  protected:
    // Scaled by the frame's time, so the speed holds at any frame rate: 120 degrees a second is 2
    // degrees in a sixtieth.
    void Update() override { transform().Rotate({0, degreesPerSecond * world().time().deltaTime, 0}); }
};

// Drives the car from the game's input and keeps the camera behind it.
class DemoDriver : public Component {
    HT_COMPONENT(DemoDriver)
  public:
    // Neither pointer is owned, and either may stay null: Update then leaves out the camera or the
    // bar.
    Transform* cameraT = nullptr;
    Image* bar = nullptr;
    float speed = 0;

  protected:
    void Update() override {
        const InputState& in = world().input();
        float dt = world().time().deltaTime;
        // Drag grows with speed, so full throttle levels off at 14 / 0.35 = 40. The brake goes on
        // pushing past a standstill into reverse, which the next line limits to 6.
        speed += (in.throttle * 14 - in.brake * 20 - speed * 0.35f) * dt;
        speed = std::max(speed, -6.f);
        // Takes about 5% off in a frame of a sixtieth of a second. The floor of 0 matters for
        // frames longer than a third of a second, where the factor would turn negative and throw
        // the car backwards.
        if (in.handbrake) speed *= std::max(0.f, 1 - 3 * dt);
        // Steering fades out below a speed of 6: at 3 the car turns at half rate, at rest not at
        // all, and in reverse the other way. It turns before it moves, so the step follows the new
        // heading.
        transform().Rotate({0, in.steer * 70 * dt * std::clamp(speed / 6, -1.f, 1.f), 0});
        transform().Translate(transform().forward() * speed * dt, true);
        if (in.WasPressed("Reset")) {
            // The same starting place as in BuildDemoScene; change the two together.
            transform().localPosition = {0, 20.45f, -30};
            transform().localRotation = Quat(1, 0, 0, 0);
            speed = 0;
        }
        // The bar is full at 30, short of the top speed of 40, and shows reverse as it shows
        // forward.
        if (bar) bar->fillAmount = std::clamp(std::abs(speed) / 30.f, 0.f, 1.f);
        if (cameraT) {
            // Read after the car has moved, so the camera follows this frame's place and not the
            // last one's.
            Vec3 target = transform().position();
            Vec3 back = -transform().forward();
            cameraT->SetPosition(target + back * 9.f + Vec3(0, 3.6f, 0));
            cameraT->LookAt(target + Vec3(0, 1, 0) + transform().forward() * 4.f);
        }
    }
};

// The mesh may be shared between objects, as the coins and wheels do, but each object gets a
// material of its own, so tinting one leaves the others alone. The position is set as a local one,
// relative to the parent.
GameObject& MeshObject(World& w, const std::string& name, std::shared_ptr<Mesh> mesh, Color tint,
                       Transform* parent, Vec3 pos) {
    GameObject& o = w.CreateObject(name, parent);
    o.transform().localPosition = pos;
    auto& mr = o.AddComponent<MeshRenderer>();
    mr.mesh = std::move(mesh);
    auto mat = std::make_shared<Material>("Standard");
    mat->SetColor(tint);
    mr.materials.push_back(mat);
    return o;
}

// One point serves as both anchors and as the pivot, so pos is the offset between matching
// corners: anchor {1, 1} with pos {-30, -30} puts the element's top right corner 30 in from its
// parent's. As the anchors coincide, sizeDelta is the plain size.
RectTransform& UiObject(World& w, const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos,
                        Vec2 size) {
    GameObject& o = w.CreateObject(name, parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return rt;
}

}  // namespace

// Takes full extents and halves them. For each face the half edges are ordered so that their cross
// product points outwards: Y, Z for +X, then Z, Y for -X.
std::shared_ptr<Mesh> MakeBox(Vec3 size, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    Vec3 h = size * 0.5f;
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    AddQuad(*m, X * h.x, Y * h.y, Z * h.z, color);
    AddQuad(*m, -X * h.x, Z * h.z, Y * h.y, color);
    AddQuad(*m, Y * h.y, Z * h.z, X * h.x, color);
    AddQuad(*m, -Y * h.y, X * h.x, Z * h.z, color);
    AddQuad(*m, Z * h.z, X * h.x, Y * h.y, color);
    AddQuad(*m, -Z * h.z, Y * h.y, X * h.x, color);
    ++m->version;
    return m;
}

// Builds a cylinder lying along the x axis. Each side adds four triangles with unshared vertices,
// so 14 sides give 56 triangles and 168 vertices. It takes at least 3 sides to enclose a volume; 0
// gives an empty mesh.
std::shared_ptr<Mesh> MakeCylinder(float radius, float length, int sides, Color color) {
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    float hx = length * 0.5f;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        Vec3 p0{0, std::cos(a0) * radius, std::sin(a0) * radius},
            p1{0, std::cos(a1) * radius, std::sin(a1) * radius};
        auto add = [&](Vec3 a, Vec3 b, Vec3 c) {
            auto base = static_cast<std::uint32_t>(m->positions.size());
            for (Vec3 p : {a, b, c}) {
                m->positions.push_back(p);
                m->colors.push_back(color);
            }
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
        };
        Vec3 L{-hx, 0, 0}, R{hx, 0, 0};
        // Side (two triangles), then both caps; each wound so its face points outwards.
        add(p0 + L, p1 + L, p1 + R);
        add(p0 + L, p1 + R, p0 + R);
        add(R, p0 + R, p1 + R);
        add(L, p1 + L, p0 + L);
    }
    // Orientation check against the outward direction keeps the winding right whatever the angle order.
    for (size_t i = 0; i < m->indices.size(); i += 3) {
        Vec3& a = m->positions[m->indices[i]];
        Vec3& b = m->positions[m->indices[i + 1]];
        Vec3& c = m->positions[m->indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        Vec3 centre = (a + b + c) / 3.f;
        // Tells caps from sides by the triangle's centre: on a cap all three corners have x at hx
        // or -hx, on a side the centre lies at a third of that. With length 0.18 that is 0.09
        // against 0.03.
        Vec3 out = std::abs(centre.x) > hx * 0.999f ? Vec3(centre.x, 0, 0) : Vec3(0, centre.y, centre.z);
        if (glm::dot(n, out) < 0) std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    // Comes after the swaps, since the normals depend on the final winding.
    m->RecalculateNormals();
    return m;
}

std::shared_ptr<DemoScene> BuildDemoScene(World& world, const DemoSceneOptions& options) {
    auto demo = std::make_shared<DemoScene>();
    World::BuildScope scope(world);

    auto sky = std::make_shared<Material>(options.skyShader);
    sky->SetColor("_SkyTint", {0.5f, 0.5f, 0.5f, 1});
    sky->SetFloat("_CloudCover", 0.4f);
    world.renderSettings().skybox = sky;
    world.renderSettings().fogColor = {0.78f, 0.86f, 0.96f, 1};
    world.renderSettings().fogStart = 80;
    world.renderSettings().fogEnd = 600;

    GameObject& sunObj = world.CreateObject("Sun");
    sunObj.transform().SetEulerAngles({50, -30, 0});
    demo->sun = &sunObj.AddComponent<Light>();
    demo->sun->color = {1, 0.96f, 0.88f, 1};

    // Ground far below the sky track: a field of tiles in two greens.
    auto ground = std::make_shared<Mesh>();
    // 24 by 24 tiles of 40 units cover -480 to 480 both ways, all in one mesh.
    for (int x = -12; x < 12; ++x)
        for (int z = -12; z < 12; ++z) {
            // Comparing with 0 keeps the chequered pattern across the origin, where the remainder
            // of an odd negative sum is -1.
            Color c = (x + z) % 2 == 0 ? Color(0.36f, 0.62f, 0.3f, 1) : Color(0.42f, 0.68f, 0.34f, 1);
            AddQuad(*ground, {x * 40.f + 20, 0, z * 40.f + 20}, {0, 0, 20}, {20, 0, 0}, c);
        }
    MeshObject(world, "Ground", ground, Color::White(), nullptr, {0, 0, 0})
        .GetComponent<MeshRenderer>()
        ->castShadows = false;

    // The elevated track: a long deck with red-and-white barriers, on pillars.
    GameObject& track = world.CreateObject("Track");
    // The deck runs from z -70 to 150 with its top at y 20, which the barriers and arch below are
    // placed by.
    MeshObject(world, "Deck", MakeBox({12, 0.8f, 220}, {0.32f, 0.33f, 0.38f, 1}), Color::White(),
               &track.transform(), {0, 19.6f, 40});
    for (int i = 0; i < 22; ++i) {
        Color c = i % 2 == 0 ? Color(0.85f, 0.15f, 0.12f, 1) : Color(0.95f, 0.95f, 0.95f, 1);
        // 22 pieces of length 10, centred from -65 to 145, cover the deck's length without a gap.
        // Their inner faces are at x 6, the deck's edge.
        float z = -65 + i * 10.f;
        MeshObject(world, "BarrierL", MakeBox({0.6f, 1.0f, 10}, c), Color::White(), &track.transform(),
                   {-6.3f, 20.5f, z});
        MeshObject(world, "BarrierR", MakeBox({0.6f, 1.0f, 10}, c), Color::White(), &track.transform(),
                   {6.3f, 20.5f, z});
    }
    for (int i = 0; i < 6; ++i)
        MeshObject(world, "Pillar", MakeBox({2, 19.2f, 2}, {0.7f, 0.7f, 0.74f, 1}), Color::White(),
                   &track.transform(), {0, 9.6f, -50 + i * 40.f});
    // Finish arch.
    Color archColor{0.15f, 0.35f, 0.9f, 1};
    // The posts stand from y 20 to 27 and the beam starts at 26.7, so they overlap. Its width of
    // 14 reaches their outer faces.
    MeshObject(world, "ArchL", MakeBox({1, 7, 1}, archColor), Color::White(), &track.transform(),
               {-6.5f, 23.5f, 120});
    MeshObject(world, "ArchR", MakeBox({1, 7, 1}, archColor), Color::White(), &track.transform(),
               {6.5f, 23.5f, 120});
    MeshObject(world, "ArchTop", MakeBox({14, 1.6f, 1}, {0.95f, 0.95f, 0.95f, 1}), Color::White(),
               &track.transform(), {0, 27.5f, 120});

    // Coins along the track.
    auto coin = MakeCylinder(0.7f, 0.18f, 14, {1.0f, 0.8f, 0.1f, 1});
    for (int i = 0; i < 8; ++i) {
        GameObject& c = MeshObject(world, "Coin", coin, Color::White(), nullptr,
                                   {(i % 2 ? 2.5f : -2.5f), 21.3f, -5 + i * 12.f});
        // The cylinder's axis is x, so a quarter turn makes the coin's flat faces look along the
        // track.
        c.transform().SetEulerAngles({0, 90, 0});
        c.AddComponent<DemoSpinner>();
        c.GetComponent<MeshRenderer>()->materials.front()->SetColor("_EmissionColor", {0.15f, 0.1f, 0, 1});
    }

    // The car: body, cabin, wheels.
    GameObject& car = world.CreateObject("Car");
    car.transform().localPosition = {0, 20.45f, -30};
    demo->car = &car;
    MeshObject(world, "Body", MakeBox({2.0f, 0.7f, 4.2f}, Color::White()), {0.95f, 0.45f, 0.08f, 1},
               &car.transform(), {0, 0.75f, 0});
    MeshObject(world, "Cabin", MakeBox({1.7f, 0.6f, 2.0f}, {0.2f, 0.25f, 0.35f, 1}), Color::White(),
               &car.transform(), {0, 1.4f, -0.3f});
    // The cylinder already lies along x like an axle, so the wheels need no turning. Centred at
    // their radius of 0.42, they touch the height of the car's origin.
    auto wheel = MakeCylinder(0.42f, 0.35f, 12, {0.12f, 0.12f, 0.13f, 1});
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.35f, 1.35f})
            MeshObject(world, "Wheel", wheel, Color::White(), &car.transform(), {x, 0.42f, z});

    GameObject& camObj = world.CreateObject("Main Camera");
    demo->camera = &camObj.AddComponent<Camera>();
    demo->camera->fieldOfView = 60;
    // The same offsets as DemoDriver uses, so the view does not jump on its first update; without
    // a driver the camera stays here.
    camObj.transform().SetPosition(car.transform().position() + Vec3(0, 3.6f, -9));
    camObj.transform().LookAt(car.transform().position() + Vec3(0, 1, 4));
    if (options.drivable) {
        auto& drv = car.AddComponent<DemoDriver>();
        drv.cameraT = &camObj.transform();
    }

    if (options.hud) {
        GameObject& canvasObj = world.CreateObject("HUD");
        demo->canvas = &canvasObj.AddComponent<Canvas>();
        RectTransform& title =
            UiObject(world, "Hello", &canvasObj.transform(), {0.5f, 1}, {0, -40}, {600, 110});
        demo->hello = &title.gameObject().AddComponent<Text>();
        demo->hello->text = "HELLO";
        demo->hello->fontSize = 72;
        demo->hello->bold = true;
        demo->hello->color = {1, 0.85f, 0.2f, 1};

        RectTransform& panel =
            UiObject(world, "SpeedPanel", &canvasObj.transform(), {0, 0}, {30, 30}, {320, 44});
        auto& bg = panel.gameObject().AddComponent<Image>();
        bg.color = {0.05f, 0.07f, 0.12f, 0.7f};
        bg.cornerRadius = 10;
        RectTransform& fill = UiObject(world, "Speed", &panel.transform(), {0, 0}, {6, 6}, {308, 32});
        demo->bar = &fill.gameObject().AddComponent<Image>();
        demo->bar->sprite = Sprite::Solid("speed", 4, 4, 255, 255, 255);
        demo->bar->color = {0.2f, 0.85f, 0.4f, 1};
        demo->bar->type = Image::ImageType::Filled;
        demo->bar->fillAmount = 0.6f;
        demo->bar->cornerRadius = 6;
        // The driver was added before the bar existed, so it gets it now. In a scene that is not
        // drivable there is no driver and the bar stays at 0.6.
        if (auto* drv = car.GetComponent<DemoDriver>()) drv->bar = demo->bar;

        RectTransform& btnRt =
            UiObject(world, "PauseButton", &canvasObj.transform(), {1, 1}, {-30, -30}, {160, 64});
        auto& btnImg = btnRt.gameObject().AddComponent<Image>();
        btnImg.color = {0.95f, 0.95f, 0.98f, 1};
        btnImg.cornerRadius = 14;
        demo->button = &btnRt.gameObject().AddComponent<Button>();
        // A weak pointer, so the button's listener does not keep the DemoScene alive; a click
        // after it is gone does nothing.
        std::weak_ptr<DemoScene> weak = demo;
        demo->button->AddListener([weak] {
            if (auto d = weak.lock()) ++d->buttonClicks;
        });
        RectTransform& label = UiObject(world, "Label", &btnRt.transform(), {0.5f, 0.5f}, {0, 0}, {160, 64});
        auto& labelText = label.gameObject().AddComponent<Text>();
        labelText.text = "PAUSE";
        labelText.fontSize = 26;
        labelText.bold = true;
        labelText.color = {0.1f, 0.12f, 0.2f, 1};
        labelText.outline = false;
    }
    return demo;
}

}  // namespace ht::frontend
