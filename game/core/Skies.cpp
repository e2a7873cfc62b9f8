/*
 * Builds the seven sky materials in code from colours and a few shader settings. Two helpers cover
 * the shared part, one for the procedural sky and one for the skies made of three colour bands,
 * and MakeSkies adds the extras and fixes the order. Every call makes new materials, so changing
 * one list leaves an earlier one as it was.
 */
#include "game/core/Skies.h"

namespace game {
namespace {

std::shared_ptr<ht::Material> Procedural(const char* name, ht::Color tint, ht::Color ground, float sun,
                                         float exposure) {
    auto m = std::make_shared<ht::Material>("Skybox/Procedural");
    m->name = name;
    m->SetColor("_SkyTint", tint);
    m->SetColor("_GroundColor", ground);
    m->SetFloat("_SunSize", sun);
    m->SetFloat("_Exposure", exposure);
    m->SetFloat("_Rotation", 0);
    return m;
}

// The caller names the shader, since the sunset, night and plain gradient skies share these three
// colours. Anything particular to one of them, such as clouds or stars, is set on the returned
// material.
std::shared_ptr<ht::Material> Gradient(const char* shader, const char* name, ht::Color top, ht::Color horizon,
                                       ht::Color bottom) {
    auto m = std::make_shared<ht::Material>(shader);
    m->name = name;
    m->SetColor("_TopColor", top);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_BottomColor", bottom);
    m->SetFloat("_Rotation", 0);
    return m;
}

}  // namespace

std::vector<std::shared_ptr<ht::Material>> MakeSkies() {
    // Dawn, storm and aurora need settings beyond the helper's, so they are finished here before
    // the list is put together.
    auto dawn = Gradient("Skybox/Sunset", "Pink Dawn", {0.42f, 0.36f, 0.72f, 1}, {1.0f, 0.62f, 0.72f, 1},
                         {0.45f, 0.36f, 0.5f, 1});
    dawn->SetColor("_CloudColor", {1.0f, 0.82f, 0.86f, 1});
    dawn->SetFloat("_SunSize", 0.05f);
    auto storm = Gradient("Skybox/Gradient", "Storm", {0.16f, 0.19f, 0.22f, 1}, {0.46f, 0.5f, 0.5f, 1},
                          {0.2f, 0.22f, 0.22f, 1});
    storm->SetFloat("_CloudCover", 0.85f);
    storm->SetColor("_CloudColor", {0.33f, 0.36f, 0.38f, 1});
    storm->SetFloat("_Exponent", 0.35f);
    storm->SetFloat("_Exposure", 0.85f);
    auto aurora = Gradient("Skybox/Night", "Aurora", {0.06f, 0.02f, 0.16f, 1}, {0.08f, 0.62f, 0.48f, 1},
                           {0.02f, 0.05f, 0.06f, 1});
    aurora->SetFloat("_StarDensity", 0.6f);
    aurora->SetFloat("_Exponent", 0.3f);
    // The position in this list is the sky's number in the unlock keys: Sunset is 2 and aurora is
    // 6. Inserting or reordering entries would tie existing unlocks to different skies.
    return {
        Procedural("Clear Day", {0.5f, 0.65f, 0.95f, 1}, {0.42f, 0.47f, 0.55f, 1}, 0.04f, 1.2f),
        Gradient("Skybox/Gradient", "High Blue", {0.12f, 0.32f, 0.75f, 1}, {0.75f, 0.87f, 1.0f, 1},
                 {0.55f, 0.62f, 0.75f, 1}),
        Gradient("Skybox/Sunset", "Sunset", {0.25f, 0.2f, 0.5f, 1}, {1.0f, 0.55f, 0.3f, 1},
                 {0.35f, 0.22f, 0.3f, 1}),
        Gradient("Skybox/Night", "Starry Night", {0.02f, 0.03f, 0.1f, 1}, {0.1f, 0.14f, 0.3f, 1},
                 {0.03f, 0.03f, 0.06f, 1}),
        dawn,
        storm,
        aurora,
    };
}

}  // namespace game
