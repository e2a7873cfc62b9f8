/*
 * Loads the garage data and recolours car bodies. Garage() reads and checks the JSON once and
 * keeps the result for the rest of the run; StoredPaint turns the number in the profile into one
 * of its colours, and ApplyStoredPaint hands that colour to ApplyPaint. Painting works on vertex
 * colours: those matching the car template's own colour are replaced in a private copy of the
 * mesh. A bad file does not stop the game, because the loader returns fallback values with an
 * error text.
 */
#include "game/menu/CarPaint.h"

#include "engine/platform/Log.h"
#include "engine/render/Render.h"
#include "engine/vehicle/CarTemplates.h"
#include "game/Game.h"
#include "game/core/Keys.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>

namespace game {

namespace {

// The tolerance is a little over one step of an 8-bit channel (1/255 is about 0.0039), so a colour
// that was rounded still matches. Alpha is not compared.
bool Near(const ht::Color& a, const ht::Color& b) {
    return std::abs(a.r - b.r) < 0.004f && std::abs(a.g - b.g) < 0.004f && std::abs(a.b - b.b) < 0.004f;
}

// Darkens the colour channels and keeps alpha: 0.8 with k 0.7 gives 0.56.
ht::Color Shade(const ht::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

}  // namespace

GarageData LoadGarageData(const std::filesystem::path& file, int carCount) {
    GarageData d;
    // Discards whatever was read so far, so a bad colour also drops prices that had already
    // passed. Car 0 stays at price 0; the other cars get the largest int.
    auto fail = [&](const std::string& why) {
        d.error = file.string() + ": " + why;
        d.prices.assign(static_cast<std::size_t>(carCount), std::numeric_limits<int>::max());
        if (carCount > 0) d.prices[0] = 0;
        d.colors.clear();
        return d;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("is not valid JSON");
    auto prices = j.find("prices");
    if (prices == j.end() || !prices->is_array() || static_cast<int>(prices->size()) != carCount)
        return fail("\"prices\" must list one price per car (" + std::to_string(carCount) + ")");
    for (const auto& p : *prices) {
        // The range is checked as long long before the value is narrowed to int, where 1000000000
        // still fits.
        if (!p.is_number_integer() || p.get<long long>() < 0 || p.get<long long>() > 1'000'000'000)
            return fail("prices must be whole numbers from 0 to 1000000000");
        d.prices.push_back(p.get<int>());
    }
    // Colours are optional: a missing key, or one that is not a list, leaves no paints and sets no
    // error.
    if (auto colors = j.find("colors"); colors != j.end() && colors->is_array()) {
        for (const auto& c : *colors) {
            if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number())
                return fail("each colour must be [r, g, b]");
            auto ch = [&](int i) {
                // Channels outside 0 to 1 are pulled in rather than refused: 1.2 becomes 1.
                return std::clamp(c[static_cast<std::size_t>(i)].get<float>(), 0.f, 1.f);
            };
            d.colors.push_back({ch(0), ch(1), ch(2), 1});
        }
    }
    return d;
}

std::filesystem::path GarageFile() {
    return DefaultContentDir() / "garage" / "cars.json";
}

const GarageData& Garage() {
    // The static is filled on the first call, so a change to the file shows after a restart and an
    // error is logged once.
    static const GarageData data = [] {
        GarageData d = LoadGarageData(GarageFile(), ht::kCarCount);
        if (!d.error.empty()) ht::Log::Error("Garage data: {}", d.error);
        return d;
    }();
    return data;
}

std::optional<ht::Color> StoredPaint(ht::World& w, int car) {
    int n = w.prefs().GetInt(Keys::Indexed(kCarColorKey, car), 0);
    const auto& colors = Garage().colors;
    // The stored number counts from 1. With five paints, 3 gives colors[2], while 0 and 6 give no
    // paint, so a shortened list falls back to the car's own colour.
    if (n < 1 || n > static_cast<int>(colors.size())) return std::nullopt;
    return colors[static_cast<std::size_t>(n - 1)];
}

void ApplyPaint(ht::GameObject& car, int index, const ht::Color& paint) {
    ht::Transform* body = car.transform().Find("Body");
    auto* r = body ? body->gameObject().GetComponent<ht::MeshRenderer>() : nullptr;
    if (!r || !r->mesh) return;
    const ht::Color own = ht::GetCarTemplate(index).color;
    const ht::Color ownDark = Shade(own, 0.7f);
    // The template's mesh is shared by every car built from it: paint a copy.
    auto mesh = std::make_shared<ht::Mesh>(*r->mesh);
    mesh->name += "_painted";
    for (auto& c : mesh->colors) {
        // Alpha comes from the vertex, not from the paint. Trim is recognised as 0.7 of the
        // template colour and gets 0.7 of the new one, which keeps the contrast between the two.
        if (Near(c, own))
            c = {paint.r, paint.g, paint.b, c.a};
        else if (Near(c, ownDark))
            c = Shade({paint.r, paint.g, paint.b, c.a}, 0.7f);
    }
    // The copy starts with the source's version number; raising it marks the changed content.
    ++mesh->version;
    r->mesh = std::move(mesh);
}

void ApplyStoredPaint(ht::World& w, ht::GameObject& car, int index) {
    if (auto paint = StoredPaint(w, index)) ApplyPaint(car, index, *paint);
}

}  // namespace game
