// Builds a car object from its template: body, colliders, wheels and a low-poly mesh in the car's style.

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/WheelCollider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ht {

namespace {

const Color kGlass{0.12f, 0.16f, 0.22f};
const Color kTrim{0.1f, 0.1f, 0.11f};
const Color kHeadlight{1.f, 0.97f, 0.8f};
const Color kTaillight{0.85f, 0.05f, 0.05f};
const Color kTyre{0.08f, 0.08f, 0.08f};
const Color kHub{0.7f, 0.7f, 0.72f};

// Appends a flat-shaded quad with four vertices of its own, so neighbouring faces share no normals
// and edges stay hard. The face is turned away from the point `outside`, so callers pass a point
// on the solid's inner side and may list the corners in either direction around the quad.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outside, const Color& color) {
    Vec3 n = glm::cross(b - a, c - a);
    // If a, b and c lie on one line, the other triangle supplies the normal. At least one of the
    // two needs area, because normalize has no direction to give for a zero vector.
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    if (glm::dot(n, (a + b + c + d) * 0.25f - outside) < 0) {
        // Swapping b and d reverses the winding, which keeps the triangles in step with the
        // negated normal.
        std::swap(b, d);
        n = -n;
    }
    n = glm::normalize(n);
    // Taken before the pushes, so the indices point at this quad's vertices after whatever the
    // mesh already holds.
    auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A six-sided solid from its bottom corners (0..3) and top corners (4..7), each ring going -x/z0, +x/z0,
// +x/z1, -x/z1.
void AddPrism(Mesh& m, const Vec3 (&c)[8], const Color& color) {
    // The average of the eight corners lies inside a convex solid, so it serves as the reference
    // point for all six faces.
    Vec3 mid(0.f);
    for (const Vec3& p : c)
        mid += p * 0.125f;
    AddQuad(m, c[0], c[1], c[2], c[3], mid, color);
    AddQuad(m, c[4], c[5], c[6], c[7], mid, color);
    AddQuad(m, c[0], c[1], c[5], c[4], mid, color);
    AddQuad(m, c[1], c[2], c[6], c[5], mid, color);
    AddQuad(m, c[2], c[3], c[7], c[6], mid, color);
    AddQuad(m, c[3], c[0], c[4], c[7], mid, color);
}

// A block that may narrow and shorten towards its top: bottom spans z0..z1 at half width w0, top zt0..zt1 at
// w1.
void AddTaper(Mesh& m, float y0, float y1, float w0, float w1, float z0, float z1, float zt0, float zt1,
              const Color& color, float x = 0) {
    Vec3 c[8] = {{x - w0, y0, z0},  {x + w0, y0, z0},  {x + w0, y0, z1},  {x - w0, y0, z1},
                 {x - w1, y1, zt0}, {x + w1, y1, zt0}, {x + w1, y1, zt1}, {x - w1, y1, zt1}};
    AddPrism(m, c, color);
}

void AddBox(Mesh& m, const Vec3& center, const Vec3& size, const Color& color) {
    Vec3 h = size * 0.5f;
    // Giving top and bottom the same half width and z range removes the slope, leaving a plain
    // box.
    AddTaper(m, center.y - h.y, center.y + h.y, h.x, h.x, center.z - h.z, center.z + h.z, center.z - h.z,
             center.z + h.z, color, center.x);
}

// Scales the three colour channels by k, capping each at 1 so that factors above 1 cannot
// overflow, and sets alpha to 1 whatever the input had.
Color Shade(const Color& c, float k) {
    return {std::min(c.r * k, 1.f), std::min(c.g * k, 1.f), std::min(c.b * k, 1.f), 1};
}

// All z values are relative to the car's centre with the nose towards +z; height counts from the
// top of the lower body. The mesh and the cabin's collider both use these numbers.
struct Cabin {
    float zBack, zFront;      // the cabin's base
    float topBack, topFront;  // its roof
    float height;
};

// Where the cabin sits and how it slopes, by style: the main thing that tells the cars apart.
Cabin CabinFor(const CarTemplate& t) {
    // L is the full length here, so the car runs from -0.5 L to 0.5 L. A 4.5 m sedan gets a cabin
    // base from -1.17 to 0.9 and a roof from -0.72 to 0.27, which leaves the windscreen leaning
    // back over 0.63 m.
    float L = t.length;
    float h = t.cabinHeight;
    switch (t.style) {
        case CarStyle::Hatchback:
            return {-0.46f * L, 0.18f * L, -0.44f * L, -0.02f * L, h};
        case CarStyle::Sedan:
            return {-0.26f * L, 0.2f * L, -0.16f * L, 0.06f * L, h};
        case CarStyle::Coupe:
            return {-0.3f * L, 0.16f * L, -0.14f * L, 0.0f, h};
        case CarStyle::Pickup:
            return {-0.1f * L, 0.2f * L, -0.09f * L, 0.1f * L, h};
        case CarStyle::Suv:
            return {-0.46f * L, 0.2f * L, -0.45f * L, 0.04f * L, h};
        case CarStyle::Muscle:
            return {-0.3f * L, 0.08f * L, -0.2f * L, -0.04f * L, h};
        case CarStyle::Sports:
            return {-0.24f * L, 0.14f * L, -0.12f * L, 0.02f * L, h};
        case CarStyle::Buggy:
            return {-0.2f * L, 0.15f * L, -0.18f * L, 0.1f * L, h};
        case CarStyle::Van:
            return {-0.48f * L, 0.3f * L, -0.48f * L, 0.2f * L, h};
        case CarStyle::Supercar:
            return {-0.2f * L, 0.18f * L, -0.06f * L, 0.04f * L, h};
    }
    return {-0.25f * L, 0.2f * L, -0.15f * L, 0.05f * L, h};
}

// Height of the body's underside above the root's origin. The mesh, the colliders and the centre
// of mass all start from it, so they stay aligned when it changes. A wheel radius of 0.3 gives
// 0.31 m.
float Clearance(const CarTemplate& t) {
    return t.wheelRadius * 0.9f + 0.04f;
}

// Builds everything into one vertex-coloured mesh in the root's space: y 0 is the ground, +z the
// nose. Parts are separate blocks that overlap or touch, not a welded surface.
std::shared_ptr<Mesh> BuildBodyMesh(const CarTemplate& t) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = fmt::format("CarBody_{}", t.name);
    Mesh& m = *mesh;
    // W and L are half extents, unlike L in CabinFor, while H is the full body height.
    const float W = t.width * 0.5f, L = t.length * 0.5f, H = t.bodyHeight;
    const float y0 = Clearance(t), y1 = y0 + H;
    const Color paint = t.color;
    const Color dark = Shade(paint, 0.7f);
    const bool wedge =
        t.style == CarStyle::Supercar || t.style == CarStyle::Sports || t.style == CarStyle::Coupe;

    // Lower body: wedge styles slope down towards the nose.
    float noseDrop =
        wedge ? H * 0.45f : (t.style == CarStyle::Van || t.style == CarStyle::Suv ? 0.f : H * 0.15f);
    // Only the two front top corners drop by noseDrop, so the whole top slopes evenly from tail to
    // nose. A wedge body 0.44 m high loses about 0.2 m at the front.
    Vec3 body[8] = {{-W, y0, -L},          {W, y0, -L},           {W, y0, L},
                    {-W, y0, L},           {-W, y1, -L},          {W, y1, -L},
                    {W, y1 - noseDrop, L}, {-W, y1 - noseDrop, L}};
    AddPrism(m, body, paint);
    // A darker sill along the bottom.
    AddBox(m, {0, y0 + 0.06f, 0}, {t.width + 0.02f, 0.12f, t.length * 0.7f}, dark);

    // Cabin: glass all round with a roof in the body colour.
    Cabin c = CabinFor(t);
    float roofW = W * (wedge ? 0.72f : 0.84f);
    if (t.style == CarStyle::Buggy) {
        // An open roll cage instead of a closed cabin.
        float post = 0.06f;
        for (float x : {-roofW, roofW})
            for (float z : {c.zBack, c.zFront})
                AddBox(m, {x, y1 + c.height * 0.5f, z}, {post, c.height, post}, kTrim);
        AddBox(m, {0, y1 + c.height, (c.zBack + c.zFront) * 0.5f},
               {roofW * 2 + post, post, c.zFront - c.zBack + post}, kTrim);
        AddBox(m, {0, y1 + 0.25f, c.zBack + 0.3f}, {W, 0.5f, 0.15f}, kTrim);  // seat backs
    } else {
        // The glass fills the lower 90% of the cabin height and the roof slab the rest; both use
        // roofW and the same z range where they meet, so no step shows.
        AddTaper(m, y1, y1 + c.height * 0.9f, W * 0.92f, roofW, c.zBack, c.zFront, c.topBack, c.topFront,
                 kGlass);
        AddTaper(m, y1 + c.height * 0.9f, y1 + c.height, roofW, roofW * 0.96f, c.topBack, c.topFront,
                 c.topBack + 0.03f, c.topFront - 0.03f, paint);
    }

    // Style details.
    switch (t.style) {
        case CarStyle::Pickup: {
            // Open bed behind the cab.
            float bedFront = c.zBack - 0.05f;
            // The tail is at -L, so the wall spans -L to bedFront. For a 4.8 m pickup bedFront is
            // -0.53, giving a centre of -1.465 and a length of 1.87. The top of the lower body
            // acts as the bed's floor.
            AddBox(m, {-W + 0.05f, y1 + 0.2f, (bedFront - L) * 0.5f}, {0.1f, 0.4f, bedFront + L}, paint);
            AddBox(m, {W - 0.05f, y1 + 0.2f, (bedFront - L) * 0.5f}, {0.1f, 0.4f, bedFront + L}, paint);
            AddBox(m, {0, y1 + 0.2f, -L + 0.05f}, {t.width, 0.4f, 0.1f}, paint);
            break;
        }
        case CarStyle::Muscle:
        case CarStyle::Sports:
            // Bonnet scoop and a boot spoiler.
            AddBox(m, {0, y1 + 0.05f, L * 0.45f}, {W * 0.5f, 0.1f, L * 0.4f}, dark);
            // The blade's underside is at y1 + 0.195 and the two struts below reach y1 + 0.2, so
            // they overlap slightly instead of leaving a gap.
            AddBox(m, {0, y1 + 0.22f, -L + 0.15f}, {t.width * 0.9f, 0.05f, 0.25f}, dark);
            AddBox(m, {-W * 0.7f, y1 + 0.1f, -L + 0.15f}, {0.05f, 0.2f, 0.1f}, dark);
            AddBox(m, {W * 0.7f, y1 + 0.1f, -L + 0.15f}, {0.05f, 0.2f, 0.1f}, dark);
            break;
        case CarStyle::Supercar:
            // A tall rear wing and side intakes.
            AddBox(m, {0, y1 + 0.38f, -L + 0.2f}, {t.width * 0.95f, 0.06f, 0.35f}, kTrim);
            AddBox(m, {-W * 0.6f, y1 + 0.18f, -L + 0.2f}, {0.06f, 0.36f, 0.12f}, kTrim);
            AddBox(m, {W * 0.6f, y1 + 0.18f, -L + 0.2f}, {0.06f, 0.36f, 0.12f}, kTrim);
            // Centred 0.01 outside the body's side and 0.04 thick, the intake stands 0.03 proud,
            // so its face does not share a plane with the paint and flicker.
            AddBox(m, {-W - 0.01f, y0 + H * 0.5f, -L * 0.25f}, {0.04f, H * 0.4f, L * 0.35f}, kTrim);
            AddBox(m, {W + 0.01f, y0 + H * 0.5f, -L * 0.25f}, {0.04f, H * 0.4f, L * 0.35f}, kTrim);
            break;
        case CarStyle::Suv:
        case CarStyle::Van:
            // Roof rails.
            AddBox(m, {-roofW * 0.8f, y1 + c.height + 0.04f, (c.topBack + c.topFront) * 0.5f},
                   {0.05f, 0.08f, c.topFront - c.topBack}, kTrim);
            AddBox(m, {roofW * 0.8f, y1 + c.height + 0.04f, (c.topBack + c.topFront) * 0.5f},
                   {0.05f, 0.08f, c.topFront - c.topBack}, kTrim);
            break;
        case CarStyle::Buggy:
            AddBox(m, {0, y1 + 0.15f, L * 0.5f}, {W * 1.2f, 0.3f, L * 0.6f}, dark);
            break;
        default:
            break;
    }

    // Bumpers and lights.
    float bumperY = y0 + 0.12f;
    AddBox(m, {0, bumperY, L + 0.05f}, {t.width * 0.96f, 0.2f, 0.12f}, kTrim);
    AddBox(m, {0, bumperY, -L - 0.05f}, {t.width * 0.96f, 0.2f, 0.12f}, kTrim);
    // The headlights follow the lowered nose, but the max below keeps their centre at least 0.2
    // above the underside. With a 0.44 m wedge body this would be y0 + 0.142, so y0 + 0.2 is used.
    float lightY = y1 - noseDrop - 0.1f;
    for (float x : {-W * 0.7f, W * 0.7f}) {
        AddBox(m, {x, std::max(lightY, y0 + 0.2f), L + 0.01f}, {W * 0.36f, 0.1f, 0.04f}, kHeadlight);
        AddBox(m, {x, y1 - 0.12f, -L - 0.01f}, {W * 0.36f, 0.1f, 0.04f}, kTaillight);
    }
    mesh->version = 1;
    return mesh;
}

// The axle runs along x through the origin and the shape is symmetric, so one mesh fits both sides
// of the car. Each of the 12 segments adds a tread quad plus a tyre wall and a hub piece on either
// side.
std::shared_ptr<Mesh> BuildWheelMesh(float radius, float width) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "CarWheel";
    Mesh& m = *mesh;
    constexpr int kSegments = 12;
    const float hw = width * 0.5f;
    auto ring = [&](int i, float r, float x) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
        return Vec3(x, std::cos(a) * r, std::sin(a) * r);
    };
    for (int i = 0; i < kSegments; ++i) {
        // Wrapping to 0 makes the last segment end on exactly the first one's points, closing the
        // ring without a rounding gap.
        int j = (i + 1) % kSegments;
        AddQuad(m, ring(i, radius, -hw), ring(j, radius, -hw), ring(j, radius, hw), ring(i, radius, hw),
                Vec3(0.f), kTyre);
        for (float side : {-1.f, 1.f}) {
            Vec3 center(side * hw, 0, 0);
            // Halfway between the wheel's middle and this side's face, so AddQuad turns the wall
            // and hub outwards on both sides.
            Vec3 inner = center * 0.5f;
            AddQuad(m, ring(i, radius, side * hw), ring(j, radius, side * hw),
                    ring(j, radius * 0.6f, side * hw), ring(i, radius * 0.6f, side * hw), inner, kTyre);
            // Passing the centre twice collapses the quad into a hub wedge; one of its two index
            // triangles has no area.
            AddQuad(m, ring(i, radius * 0.6f, side * hw), ring(j, radius * 0.6f, side * hw), center, center,
                    inner, kHub);
        }
    }
    mesh->version = 1;
    return mesh;
}

std::shared_ptr<Material> PlainMaterial(const std::string& name) {
    auto mat = std::make_shared<Material>("Standard");
    mat->name = name;
    mat->SetColor(Color::White());  // the meshes carry their colours per vertex
    return mat;
}

}  // namespace

GameObject& SpawnCar(World& world, int index, const Vec3& position, const Quat& rotation) {
    const CarTemplate& t = GetCarTemplate(index);
    World::BuildScope scope(world);
    // GetCarTemplate clamps the index itself, so the name repeats the clamp to agree with the
    // template: index 40 yields "Car17_Zenith".
    GameObject& root =
        world.CreateObject(fmt::format("Car{}_{}", std::clamp(index, 0, kCarCount - 1), t.name));
    root.tag = "Player";
    root.transform().localPosition = position;
    root.transform().localRotation = glm::normalize(rotation);

    const float clearance = Clearance(t);
    auto& rb = root.AddComponent<Rigidbody>();
    rb.mass = t.mass;
    rb.angularDrag = 0.1f;
    // At 321 km/h a car covers about 1.8 m in one 50 Hz step, enough to skip past a thin wall if
    // only the end positions were tested.
    rb.continuousCollision = true;
    rb.neverSleep = true;
    rb.interpolate = true;  // drawn smoothly between the 50 Hz steps
    rb.automaticCenterOfMass = false;
    // Set low in the body, a fifth of its height above the underside, to resist rolling over. For
    // car 0 that is 0.42 m, against 0.585 m for the middle of the body box.
    rb.centerOfMass = Vec3(0, clearance + t.bodyHeight * 0.2f, 0);

    auto& bodyBox = root.AddComponent<BoxCollider>();
    bodyBox.center = Vec3(0, clearance + t.bodyHeight * 0.5f, 0);
    bodyBox.size = Vec3(t.width, t.bodyHeight, t.length);
    bodyBox.friction = 0.4f;
    Cabin cabin = CabinFor(t);
    auto& cabinBox = root.AddComponent<BoxCollider>();
    cabinBox.center =
        Vec3(0, clearance + t.bodyHeight + t.cabinHeight * 0.5f, (cabin.zBack + cabin.zFront) * 0.5f);
    // The length is that of the cabin's base, so the box also covers the space in front of and
    // behind sloped glass.
    cabinBox.size = Vec3(t.width * 0.85f, t.cabinHeight, cabin.zFront - cabin.zBack);
    cabinBox.friction = 0.4f;

    auto& car = root.AddComponent<CarController>();

    GameObject& body = world.CreateObject("Body", &root.transform());
    auto& bodyRenderer = body.AddComponent<MeshRenderer>();
    bodyRenderer.mesh = BuildBodyMesh(t);
    bodyRenderer.materials.push_back(PlainMaterial(fmt::format("CarPaint_{}", t.name)));

    // Springs settle by g / omega² under the car's weight; the mount sits that much above the rest travel.
    float omega = 2 * 3.14159265f * t.suspensionFreq;
    // At 1.6 Hz the sag is about 0.097 m, so car 0 gets a mount height of 0.3 + 0.2 - 0.097 =
    // 0.403. The cap keeps a fifth of the travel in reserve for very soft springs.
    float sag = std::min(9.81f / (omega * omega), t.suspensionTravel * 0.8f);
    float mountY = t.wheelRadius + t.suspensionTravel - sag;
    // Axles sit 1.35 wheel radii in from the body's ends. The track below puts the wheel centres
    // 0.3 radii inside the flanks; with a half width of 0.35 radii, the tyres stand out slightly.
    float axle = t.length * 0.5f - t.wheelRadius * 1.35f;
    float track = t.width * 0.5f - t.wheelRadius * 0.3f;
    // The index order front left, front right, rear left, rear right is shared by mounts, names
    // and the controller's two wheel arrays, so any reordering must change them together.
    const Vec3 mounts[4] = {
        {-track, mountY, axle}, {track, mountY, axle}, {-track, mountY, -axle}, {track, mountY, -axle}};
    const char* names[4] = {"FL", "FR", "RL", "RR"};

    GameObject& colliderGroup = world.CreateObject("WheelColliders", &root.transform());
    GameObject& modelGroup = world.CreateObject("Wheels", &root.transform());
    auto wheelMesh = BuildWheelMesh(t.wheelRadius, t.wheelRadius * 0.7f);
    auto wheelMaterial = PlainMaterial("CarWheel");
    for (int i = 0; i < 4; ++i) {
        GameObject& wc = world.CreateObject(fmt::format("Wheel{}", names[i]), &colliderGroup.transform());
        wc.transform().localPosition = mounts[i];
        car.wheelColliders[i] = &wc.AddComponent<WheelCollider>();
        GameObject& model = world.CreateObject(names[i], &modelGroup.transform());
        // Subtracting the unused travel from the mount leaves exactly wheelRadius, so the model's
        // tyre touches the ground at y 0 in the settled pose.
        model.transform().localPosition = mounts[i] - Vec3(0, t.suspensionTravel - sag, 0);
        auto& r = model.AddComponent<MeshRenderer>();
        r.mesh = wheelMesh;
        r.materials.push_back(wheelMaterial);
        car.wheelModels[i] = &model;
    }
    // Must come after the loop: it writes radius, travel, springs and grip through
    // car.wheelColliders and skips null entries, so an earlier call would leave the wheels without
    // the template's numbers.
    ApplyCarTemplate(t, car);
    return root;
}

}  // namespace ht
