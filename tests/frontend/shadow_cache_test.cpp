// What the renderer keeps between frames to draw less: big meshes split into pieces that are culled
// apart, the shadow of what stands still, and the ways of drawing already drawn once. None may change the
// picture: a piece must keep every triangle, a kept shadow must follow a caster that moves again, and what
// is drawn ahead must show nothing.

#include "FrontendTestUtil.h"
#include "frontend/DemoScene.h"
#include "frontend/MeshClusters.h"
#include "frontend/Renderer.h"
#include "frontend/ShadowCache.h"
#include "frontend/Window.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace ht::frontend {
namespace {

// A road 1.2 km long along z: quads of 2 m, two triangles each.
void Road(std::vector<Vec3>& positions, std::vector<std::uint32_t>& indices) {
    for (int i = 0; i <= 600; ++i) {
        positions.push_back({-5, 0, i * 2.f});
        positions.push_back({5, 0, i * 2.f});
    }
    for (std::uint32_t i = 0; i < 600; ++i) {
        const std::uint32_t a = i * 2;
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

using Triangle = std::array<std::uint32_t, 3>;
std::vector<Triangle> Triangles(const std::vector<std::uint32_t>& indices) {
    std::vector<Triangle> t;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        t.push_back({indices[i], indices[i + 1], indices[i + 2]});
    return t;
}

TEST(MeshClusters, BigMeshesSplitIntoPiecesThatKeepEveryTriangle) {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;
    Road(positions, indices);
    // Doubled up to pass the size where splitting starts.
    for (std::size_t i = 0, n = indices.size(); i < n; ++i)
        indices.push_back(indices[i]);
    const std::vector<std::uint32_t> original = indices;
    std::vector<MeshCluster> clusters = ClusterTriangles(positions, indices);
    ASSERT_GT(clusters.size(), 10u);

    auto before = Triangles(original), after = Triangles(indices);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);  // the same triangles, winding kept

    std::uint32_t next = 0;
    for (const MeshCluster& c : clusters) {
        EXPECT_EQ(c.first, next);  // the pieces tile the index list
        next += c.count;
        for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
            EXPECT_GE(indices[k], c.minVertex);
            EXPECT_LE(indices[k], c.maxVertex);
            EXPECT_LE(glm::length(positions[indices[k]] - c.center), c.radius + 1e-3f);
        }
        EXPECT_LT(c.radius, 100.f);  // a piece of the road, not the road
    }
    EXPECT_EQ(next, indices.size());

    // A small mesh is drawn whole and left as it is.
    std::vector<std::uint32_t> small(original.begin(), original.begin() + 300);
    const auto smallBefore = small;
    EXPECT_TRUE(ClusterTriangles(positions, small).empty());
    EXPECT_EQ(small, smallBefore);
}

TEST(ShadowCache, CastersAreStillFromTheirFirstFrameAndAgainAfterStandingStill) {
    ShadowCache cache;
    int key = 0;
    const void* mesh = &key;
    Mat4 at(1.f);
    long long frame = 0;
    // What a level starts with (its track, its scenery) stands still from the first frame it is drawn,
    // so the kept shadow serves a level's first second too.
    EXPECT_TRUE(cache.Still(&key, 1, at, mesh, 0, frame));
    EXPECT_TRUE(cache.Still(&key, 1, at, mesh, 0, ++frame));
    // Each of these makes it a moving caster until it has stood for kSettleFrames: moved, the mesh
    // changed.
    struct Change {
        const char* what;
        Mat4 model;
        int version;
    };
    const Change changes[] = {{"moved", glm::translate(Mat4(1.f), Vec3(0, 0, 0.01f)), 0},
                              {"mesh changed", glm::translate(Mat4(1.f), Vec3(0, 0, 0.01f)), 1}};
    for (const Change& c : changes) {
        ++frame;
        EXPECT_FALSE(cache.Still(&key, 1, c.model, mesh, c.version, frame)) << c.what;
        for (long long i = 0; i < ShadowCache::kSettleFrames - 1; ++i)
            EXPECT_FALSE(cache.Still(&key, 1, c.model, mesh, c.version, ++frame)) << c.what;
        EXPECT_TRUE(cache.Still(&key, 1, c.model, mesh, c.version, ++frame)) << c.what;
    }
    // Another object at the same address is seen for the first time.
    EXPECT_TRUE(cache.Still(&key, 2, Mat4(1.f), mesh, 0, ++frame));
}

TEST(ShadowCache, FitWithAMarginCoversTheViewUntilItLeavesOrTheSunMoves) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    WindowConfig wc;
    wc.width = 64;
    wc.height = 64;
    ASSERT_TRUE(window.Open(wc));
    {
        ShadowMap map;
        ASSERT_TRUE(map.Init(1024));
        CameraSlice cam;
        const Vec3 toLight = glm::normalize(Vec3(0.3f, 0.8f, 0.5f));
        const ShadowFit wide = map.Fit(cam, toLight, 50, 250, 10);
        // 8.5 m along both sides of the map at once: 12 m away, beyond the 10 m margin round the view's
        // sphere, but inside the map's square.
        const glm::mat3 lightAxes(glm::lookAt(Vec3(0.f), -toLight, Vec3(0, 1, 0)));
        const Vec3 diagonal = glm::transpose(lightAxes) * Vec3(8.5f, 8.5f, 0);
        struct Case {
            const char* what;
            Vec3 move;
            Vec3 light;
            bool covered;
        };
        const Case cases[] = {{"same view", Vec3(0.f), toLight, true},
                              {"a few metres on", Vec3(0, 0, 5), toLight, true},
                              {"far on", Vec3(0, 0, 30), toLight, false},
                              {"along both sides of the map", diagonal, toLight, true},
                              {"twice as far along both", diagonal * 2.f, toLight, false},
                              {"the sun moved", Vec3(0.f), glm::normalize(Vec3(0.4f, 0.8f, 0.5f)), false}};
        for (const Case& c : cases) {
            CameraSlice moved = cam;
            moved.position += c.move;
            EXPECT_EQ(wide.Covers(map.Fit(moved, c.light, 50)), c.covered) << c.what;
        }
    }
    window.Close();
}

TEST(ShadowCache, RoomRoundTheViewFollowsHowFastItMoves) {
    ShadowFit view;
    view.radius = 60;
    view.toLight = glm::normalize(Vec3(0.3f, 0.8f, 0.5f));
    struct Case {
        const char* what;
        float metresAFrame;
        float room;
    };
    const Case cases[] = {{"standing still: a sixth of the view's sphere", 0, 10},
                          {"driving: two dozen frames of it", 0.6f, 14.4f},
                          {"an intro's flight: half the sphere at most", 5, 30},
                          {"jumps (a respawn, a cut) are no motion", 500, 10}};
    for (const Case& c : cases) {
        ShadowCache cache;
        ShadowFit at = view;
        float room = 0;
        for (int frame = 0; frame < 30; ++frame) {
            at.center.x += c.metresAFrame;
            room = cache.Room(at);
        }
        EXPECT_NEAR(room, c.room, 0.01f) << c.what;
    }

    // A map kept for the flight serves the flying view, and is drawn again, sharper, once the view has
    // stood still for a while.
    ShadowCache cache;
    ShadowFit at = view;
    for (int frame = 0; frame < 30; ++frame) {
        at.center.x += 5;
        cache.Room(at);
    }
    ShadowFit flight = at;
    flight.radius = view.radius + cache.Room(at);
    cache.Kept(flight, 1, false);
    EXPECT_TRUE(cache.Covering(at));
    for (int frame = 0; frame < 120; ++frame)
        cache.Room(at);
    EXPECT_FALSE(cache.Covering(at));
    ShadowFit still = at;
    still.radius = view.radius + cache.Room(at);
    cache.Kept(still, 1, false);
    EXPECT_TRUE(cache.Covering(at));
}

// The next kept shadow is started ahead only for a view that will soon leave the kept one and moves fast
// enough to need a new one every second or so; a slow one (a menu's camera drifting round a car) does
// without the extra maps.
TEST(ShadowCache, ANextShadowIsStartedAheadForAFastViewNearTheEdgeOfItsFit) {
    ShadowFit view;
    view.radius = 60;
    view.toLight = Vec3(0, 1, 0);  // the map's sides along x and z
    struct Case {
        const char* what;
        float metresAFrame;
        float offCentre;  // where the view is in the kept fit, as a share of its room
        bool ahead;
    };
    const Case cases[] = {{"driving, in the middle of the fit", 0.6f, 0, false},
                          {"driving, a few frames from its edge", 0.6f, 0.9f, true},
                          {"drifting slowly, as close to the edge", 0.05f, 0.98f, false},
                          {"standing still", 0, 0.98f, false}};
    for (const Case& c : cases) {
        ShadowCache cache;
        cache.Init(1024);
        ShadowFit at = view;
        float room = 0;
        for (int frame = 0; frame < 30; ++frame) {
            at.center.x += c.metresAFrame;
            room = cache.Room(at);
        }
        ShadowFit kept = view;
        kept.center = at.center - Vec3(room * c.offCentre, 0, 0);
        kept.radius = view.radius + room;
        cache.Kept(kept, 1, false);
        ASSERT_TRUE(cache.Covering(at)) << c.what;
        EXPECT_EQ(cache.RunningOut(at), c.ahead) << c.what;
    }
}

// A box over a white floor under a high sun, seen from above: its shadow is the dark patch below it.
struct ShadowScene {
    World world;
    GameObject* box = nullptr;
    ShadowScene() {
        GameObject& light = world.CreateObject("Sun");
        light.AddComponent<Light>().shadows = true;
        light.transform().SetEulerAngles({55, 0, 0});  // the shadow falls beside the box, not under it
        GameObject& floor = world.CreateObject("Floor");
        auto& fr = floor.AddComponent<MeshRenderer>();
        fr.mesh = MakeBox({40, 0.2f, 40}, Color::White());
        fr.materials.push_back(std::make_shared<Material>("Standard"));
        box = &world.CreateObject("Box");
        auto& br = box->AddComponent<MeshRenderer>();
        br.mesh = MakeBox({4, 1, 4}, Color::White());
        br.materials.push_back(std::make_shared<Material>("Unlit/Color"));
        br.materials.back()->SetColor({1, 0, 0, 1});
        box->transform().localPosition = {-6, 6, 0};
        GameObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.transform().localPosition = {0, 30, 0};
        cam.transform().SetEulerAngles({90, 0, 0});
        world.renderSettings().skybox.reset();
        world.renderSettings().fog = false;
    }
};

// Grey (shadowed floor) pixels in the left and the right half of the picture.
std::pair<int, int> ShadowHalves(const Pixels& p, int w, int h) {
    // Not the white floor, the red box or the blue background.
    auto shade = [](test::Rgb c) { return c.r < 190 && c.g < 190 && c.b < 190; };
    return {test::CountPixels(p, 0, 0, w / 2, h, shade), test::CountPixels(p, w / 2, 0, w, h, shade)};
}

// A 320x180 offscreen window for the renderers of a test, closed after it.
class ShadowDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowConfig wc;
        wc.width = 320;
        wc.height = 180;
        ASSERT_TRUE(window_.Open(wc));
    }
    void TearDown() override { window_.Close(); }
    // A 1024² map over the first `distance` metres, soft or hard.
    static RenderQuality Shadowed(float distance, bool soft = true) {
        RenderQuality q;
        q.shadowMapSize = 1024;
        q.shadowDistance = distance;
        q.softShadows = soft;
        return q;
    }
    // Draws until what stands still counts as still: its shadow is kept.
    static void Settle(Renderer& renderer, World& world) {
        for (long long f = 0; f <= ShadowCache::kSettleFrames + 5; ++f)
            renderer.RenderWorld(world, 320, 180);
    }

  private:
    Window window_;
};

TEST_F(ShadowDrawing, KeptShadowFollowsACasterThatMovesAgain) {
    ShadowScene scene;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(Shadowed(60)));
    Settle(renderer, scene.world);  // the box too: its shadow is kept
    auto [left, right] = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
    EXPECT_GT(left, 100);
    EXPECT_LT(right, 20);

    scene.box->transform().localPosition = {6, 6, 0};  // to the right half
    renderer.RenderWorld(scene.world, 320, 180);
    std::tie(left, right) = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
    EXPECT_LT(left, 20) << "the kept shadow stayed behind";
    EXPECT_GT(right, 100);

    // Standing still again, it goes back into the kept map, where it is still drawn.
    Settle(renderer, scene.world);
    std::tie(left, right) = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
    EXPECT_LT(left, 20);
    EXPECT_GT(right, 100);

    // Gone while standing still (nothing moving anywhere): its kept shadow goes with it.
    scene.box->SetActive(false);
    renderer.RenderWorld(scene.world, 320, 180);
    std::tie(left, right) = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
    EXPECT_LT(right, 20) << "the kept shadow outlived its caster";
}

// While something moves over a kept shadow, only where it was is put back each frame: across a run of
// frames it throws one shadow of the same size and leaves none behind.
TEST_F(ShadowDrawing, ACasterMovingEveryFrameLeavesNoTrail) {
    ShadowScene scene;
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(Shadowed(60)));
    Settle(renderer, scene.world);
    std::vector<int> shaded;
    for (float x = -6; x <= 6.01f; x += 1.5f) {
        scene.box->transform().localPosition = {x, 6, 0};
        renderer.RenderWorld(scene.world, 320, 180);
        auto [left, right] = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
        shaded.push_back(left + right);
    }
    ASSERT_GT(shaded.front(), 100);
    for (size_t i = 1; i < shaded.size(); ++i)
        EXPECT_NEAR(shaded[i], shaded.front(), shaded.front() / 4) << "step " << i;
    auto [left, right] = ShadowHalves(ReadFramebuffer(320, 180), 320, 180);
    EXPECT_LT(left, 20) << "a trail behind the moving caster";
    EXPECT_GT(right, 100);
}

// With one comparison per pixel (hard shadows) a small receiver takes no shadow (its texels would show as
// a saw-tooth across a car); a big one does, and with soft shadows both do.
TEST_F(ShadowDrawing, HardShadowsFallOnBigThingsOnly) {
    // Grey pixels: the white receiver in the shadow of the plate above it (the sun straight down).
    auto shaded = [](float receiverSize, bool soft) {
        World world;
        GameObject& light = world.CreateObject("Sun");
        light.AddComponent<Light>().shadows = true;
        light.transform().SetEulerAngles({90, 0, 0});
        GameObject& receiver = world.CreateObject("Receiver");
        auto& rr = receiver.AddComponent<MeshRenderer>();
        rr.mesh = MakeBox({receiverSize, 0.02f, receiverSize}, Color::White());  // its sides hardly show
        rr.materials.push_back(std::make_shared<Material>("Standard"));
        GameObject& plate = world.CreateObject("Plate");
        auto& pr = plate.AddComponent<MeshRenderer>();
        pr.mesh = MakeBox({1.6f, 0.1f, 1.6f}, Color::White());
        pr.materials.push_back(std::make_shared<Material>("Unlit/Color"));
        pr.materials.back()->SetColor({1, 0, 0, 1});
        plate.transform().localPosition = {0, 1.5f, 0};
        GameObject& cam = world.CreateObject("Camera");
        cam.AddComponent<Camera>();
        cam.transform().localPosition = {0, 5, -5};
        cam.transform().SetEulerAngles({45, 0, 0});
        world.renderSettings().skybox.reset();
        world.renderSettings().fog = false;
        Renderer renderer;
        EXPECT_TRUE(renderer.Init(Shadowed(30, soft)));
        renderer.RenderWorld(world, 320, 180);
        // Where the plate's shadow falls, above the receiver's near side (grey too: lit from above only).
        return test::CountPixels(ReadFramebuffer(320, 180), 100, 60, 220, 108,
                                 [](test::Rgb c) { return c.r < 150 && c.g < 150 && c.b < 150 && c.r > 20; });
    };
    const float small = 3.f, big = 12.f;  // bounding radii about 2.1 and 8.5 m
    EXPECT_LT(shaded(small, false), 20);
    EXPECT_GT(shaded(small, true), 300);
    EXPECT_GT(shaded(big, false), 300);
    EXPECT_GT(shaded(big, true), 300);
}

// Posts every 2 m on both sides of a road 240 m long along z, as one mesh of thousands of triangles (drawn
// in pieces).
std::shared_ptr<Mesh> Posts() {
    auto posts = std::make_shared<Mesh>();
    const auto post = MakeBox({0.6f, 3, 0.6f}, Color::White());
    for (int i = 0; i < 120; ++i) {
        for (float x : {-8.f, 8.f}) {
            const auto base = static_cast<std::uint32_t>(posts->positions.size());
            for (std::size_t v = 0; v < post->positions.size(); ++v) {
                posts->positions.push_back(post->positions[v] + Vec3(x, 1.5f, i * 2.f));
                posts->normals.push_back(post->normals[v]);
                posts->colors.push_back(post->colors[v]);
            }
            for (std::uint32_t index : post->indices)
                posts->indices.push_back(base + index);
        }
    }
    ++posts->version;
    return posts;
}

// A view travelling down a road of posts, with or without a box keeping pace in front of it. The view
// leaves the part of the world its kept shadow covers every few dozen frames: the next one is drawn ahead,
// a share a frame, and taken in its place, so that after the first frames none draws the kept shadow whole.
// Each picture shows as much shadow as a renderer that draws every shadow whole each frame (its casters
// all move a hair's breadth a frame): a share left out, or a map that no longer covers the view, shows less.
TEST_F(ShadowDrawing, AMovingViewGetsItsNextShadowDrawnAhead) {
    struct Road {
        World world;
        GameObject *posts = nullptr, *box = nullptr, *camera = nullptr;
        explicit Road(bool companion) {
            GameObject& light = world.CreateObject("Sun");
            light.AddComponent<Light>().shadows = true;
            light.transform().SetEulerAngles({50, 30, 0});
            GameObject& floor = world.CreateObject("Floor");
            auto& fr = floor.AddComponent<MeshRenderer>();
            fr.mesh = MakeBox({40, 0.2f, 300}, Color::White());
            fr.materials.push_back(std::make_shared<Material>("Standard"));
            floor.transform().localPosition = {0, -0.1f, 120};
            posts = &world.CreateObject("Posts");
            auto& pr = posts->AddComponent<MeshRenderer>();
            pr.mesh = Posts();
            pr.materials.push_back(std::make_shared<Material>("Unlit/Color"));
            pr.materials.back()->SetColor({1, 0, 0, 1});
            if (companion) {
                box = &world.CreateObject("Box");
                auto& br = box->AddComponent<MeshRenderer>();
                br.mesh = MakeBox({2, 2, 2}, Color::White());
                br.materials.push_back(pr.materials.back());
            }
            camera = &world.CreateObject("Camera");
            camera->AddComponent<Camera>();
            camera->transform().SetEulerAngles({35, 0, 0});
            world.renderSettings().skybox.reset();
            world.renderSettings().fog = false;
        }
        void Place(float z, int frame, bool jiggle) {
            camera->transform().localPosition = {0, 12, z};
            if (box) box->transform().localPosition = {0, 1, z + 20};
            // A hair's breadth either way: nothing stands still, so every shadow is drawn whole.
            if (jiggle) posts->transform().localPosition = {0, frame % 2 ? 1e-4f : 0.f, 0};
        }
    };
    // Shadowed floor: grey, not the white floor, the red posts or the blue background.
    auto shaded = [] {
        const Pixels p = ReadFramebuffer(320, 180);
        return test::CountPixels(p, 0, 0, 320, 180,
                                 [](test::Rgb c) { return c.r < 190 && c.g < 190 && c.b < 190; });
    };
    for (bool companion : {false, true}) {
        SCOPED_TRACE(companion ? "a box keeping pace" : "nothing else moving");
        Road kept(companion), whole(companion);
        Renderer keeping, drawing;
        ASSERT_TRUE(keeping.Init(Shadowed(40)));
        ASSERT_TRUE(drawing.Init(Shadowed(40)));
        int drawnWhole = 0, takenAhead = 0, sharesAhead = 0;
        for (int frame = 0; frame < 200; ++frame) {
            const float z = frame * 0.8f;
            kept.Place(z, frame, false);
            whole.Place(z, frame, true);
            drawing.RenderWorld(whole.world, 320, 180);
            const int reference = shaded();
            keeping.RenderWorld(kept.world, 320, 180);
            const int seen = shaded();
            // The first frame draws it whole, and the box's first step takes it out of the kept shadow.
            if (frame > 1) drawnWhole += keeping.stats().shadowsDrawnWhole;
            takenAhead += keeping.stats().shadowsTakenAhead;
            sharesAhead += keeping.stats().shadowSharesAhead;
            ASSERT_GT(reference, 1000) << "frame " << frame;
            ASSERT_NEAR(seen, reference, reference / 20) << "frame " << frame;
        }
        EXPECT_EQ(drawnWhole, 0);
        EXPECT_GE(takenAhead, 3);
        EXPECT_EQ(sharesAhead, takenAhead * ShadowCache::kAheadShares);
    }
}

// Whatever a scene holds is drawn once ahead, out of view or not, so that its first sight costs no more than
// any other frame: as a speck at the world's origin that covers no pixel, even with the origin in view.
TEST_F(ShadowDrawing, WhatIsOutOfViewIsDrawnAheadAndShowsNothing) {
    auto picture = [](bool farThings) {
        ShadowScene scene;
        // Seen aslant, the world's origin (the floor's middle) in the middle of the picture.
        GameObject* cam = scene.world.Find("Camera");
        cam->transform().localPosition = {12, 12, 0};
        cam->transform().SetEulerAngles({45, -90, 0});
        // Ways of drawing that nothing in view uses: a texture, lit and not, opaque and blended.
        if (farThings) {
            auto checker = std::make_shared<Sprite>();
            checker->width = checker->height = 2;
            checker->rgba = {0, 255, 0, 255, 0, 90, 0, 255, 0, 90, 0, 255, 0, 255, 0, 255};
            for (const char* shader : {"Standard", "Unlit/Texture", "Unlit/Transparent"}) {
                GameObject& far = scene.world.CreateObject(shader);
                auto& r = far.AddComponent<MeshRenderer>();
                r.mesh = MakeBox({3, 3, 3}, Color::White());
                r.materials.push_back(std::make_shared<Material>(shader));
                r.materials.back()->textures["_MainTex"] = checker;
                far.transform().localPosition = {400, 0, 0};
            }
        }
        Renderer renderer;
        EXPECT_TRUE(renderer.Init(Shadowed(60)));
        renderer.RenderWorld(scene.world, 320, 180);
        return ReadFramebuffer(320, 180);
    };
    const Pixels with = picture(true), without = picture(false);
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    EXPECT_TRUE(with.rgba == without.rgba);
}

}  // namespace
}  // namespace ht::frontend
