// The 3D half of the main menu: the garage's turntable under the car, a floor around it, the light and the
// orbiting camera.

#include "engine/render/Render.h"
#include "engine/render/ViewWidth.h"
#include "game/core/Skies.h"
#include "game/effects/MirrorReflection.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuBuild.h"
#include "game/menu/OrbitCamera.h"

#include <cmath>

namespace game::menu {
namespace {

// A flat-topped cylinder of `segments` sides (a disc when height is 0), its top at y = 0.
std::shared_ptr<ht::Mesh> Cylinder(const std::string& name, float radius, float height, int segments,
                                   ht::Color top, ht::Color side) {
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = name;
    auto add = [&](ht::Vec3 a, ht::Vec3 b, ht::Vec3 c, ht::Color col) {
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (ht::Vec3 p : {a, b, c}) {
            mesh->positions.push_back(p);
            mesh->colors.push_back(col);
            mesh->uvs.push_back({p.x / (2 * radius) + 0.5f, p.z / (2 * radius) + 0.5f});
        }
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    };
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
        ht::Vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        ht::Vec3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // Counter-clockwise seen from above.
        add(ht::Vec3(0.f), p1, p0, top);
        if (height > 0) {
            ht::Vec3 d(0, -height, 0);
            add(p0, p1, p1 + d, side);
            add(p0, p1 + d, p0 + d, side);
        }
    }
    mesh->RecalculateNormals();
    mesh->version = 1;
    return mesh;
}

// A flat ring (the floor round the turntable, which shows the reflection through the gap), top at y = 0.
std::shared_ptr<ht::Mesh> Ring(const std::string& name, float inner, float outer, int segments,
                               ht::Color color) {
    auto mesh = std::make_shared<ht::Mesh>();
    mesh->name = name;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = 2 * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(segments);
        ht::Vec3 i0(std::cos(a0) * inner, 0, std::sin(a0) * inner),
            i1(std::cos(a1) * inner, 0, std::sin(a1) * inner);
        ht::Vec3 o0(std::cos(a0) * outer, 0, std::sin(a0) * outer),
            o1(std::cos(a1) * outer, 0, std::sin(a1) * outer);
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (ht::Vec3 p : {i0, i1, o1, o0}) {
            mesh->positions.push_back(p);
            mesh->colors.push_back(color);
            mesh->uvs.push_back({p.x / (2 * outer) + 0.5f, p.z / (2 * outer) + 0.5f});
        }
        // Counter-clockwise seen from above.
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->RecalculateNormals();
    mesh->version = 1;
    return mesh;
}

ht::GameObject& MeshObject(ht::World& w, const std::string& name, std::shared_ptr<ht::Mesh> mesh,
                           ht::Color color, float gloss) {
    auto& o = w.CreateObject(name);
    auto& r = o.AddComponent<ht::MeshRenderer>();
    r.mesh = std::move(mesh);
    auto mat = std::make_shared<ht::Material>("Standard");
    mat->name = name;
    mat->SetColor(color);
    mat->SetFloat("_Glossiness", gloss);
    r.materials.push_back(mat);
    return o;
}

}  // namespace

OrbitCamera& BuildStage(ht::World& w, MainMenuManager& m) {
    auto& rs = w.renderSettings();
    rs.fog = true;
    rs.fogStart = 60;
    rs.fogEnd = 260;
    auto skies = MakeSkies();
    if (!skies.empty()) rs.skybox = skies.front();

    auto& sun = w.CreateObject("Sun");
    sun.transform().SetEulerAngles({45, -40, 0});
    sun.AddComponent<ht::Light>().intensity = 1.1f;

    // The camera before the turntable: the mirror sets out its reflection after the camera has moved in the
    // same frame.
    auto& camObj = w.CreateObject("MenuCamera");
    auto& cam = camObj.AddComponent<ht::Camera>();
    cam.fieldOfView = 40;
    // A narrow window keeps the stand as wide on screen, between the garage's arrows.
    camObj.AddComponent<ht::ViewWidth>().fieldOfView = 40;
    cam.farClip = 400;
    auto& orbit = camObj.AddComponent<OrbitCamera>();
    m.CameraScript = &orbit;

    // The floor and a flush, polished turntable that mirrors the car (layer 4: never reflected themselves).
    auto& floor = MeshObject(w, "GarageFloor", Ring("GarageFloor", 3.38f, 60, 48, {0.2f, 0.22f, 0.27f, 1}),
                             ht::Color::White(), 0.6f);
    floor.layer = 4;
    floor.transform().localPosition = {0, -0.02f, 0};
    auto& stand = MeshObject(
        w, "Stand", Cylinder("Stand", 3.4f, 0.04f, 40, {0.55f, 0.58f, 0.64f, 1}, {0.95f, 0.62f, 0.1f, 1}),
        ht::Color::White(), 0.8f);
    stand.layer = 4;
    stand.transform().localPosition = {0, 0.04f, 0};
    auto& standLook = *stand.GetComponent<ht::MeshRenderer>()->material();
    standLook.SetTarget("_ReflectionTex", "");  // the mirror fills it in
    standLook.SetFloat("_Reflectivity", 0.45f);
    stand.AddComponent<MirrorReflection>();
    auto& spawn = w.CreateObject("SpawnObject");
    spawn.transform().localPosition = {0, 0.04f, 0};
    spawn.transform().localRotation = ht::EulerDegrees(0, 200, 0);
    m.SpawnObject = &spawn.transform();
    orbit.target = &spawn.transform();
    return orbit;
}

}  // namespace game::menu
