/*
 * Rebuilds and merges mesh geometry, looks up material properties and picks the camera that draws
 * the scene. Both mesh edits keep the vertex arrays in step with the positions and end by raising
 * version, so a reader that remembers the number can tell that the data changed. Material getters
 * fall back to a default for an unset key and insert nothing. The camera choice is made afresh
 * from the world on each call.
 */
#include "engine/render/Render.h"

#include "engine/core/World.h"

#include <algorithm>
#include <limits>

namespace ht {

// Covers every stored position, even one no index uses. An empty mesh gives zero instead of the
// huge starting value.
Vec3 Mesh::boundsMin() const {
    Vec3 m(std::numeric_limits<float>::max());
    for (auto& p : positions)
        m = glm::min(m, p);
    return positions.empty() ? Vec3(0.f) : m;
}

Vec3 Mesh::boundsMax() const {
    // lowest() is the most negative float; min() would be a tiny positive one and win over
    // all-negative positions.
    Vec3 m(std::numeric_limits<float>::lowest());
    for (auto& p : positions)
        m = glm::max(m, p);
    return positions.empty() ? Vec3(0.f) : m;
}

void Mesh::RecalculateNormals() {
    // Flat shading: every triangle gets its own three vertices.
    std::vector<Vec3> pos;
    std::vector<Vec3> nrm;
    std::vector<Vec2> uv;
    std::vector<Color> col;
    std::vector<std::uint32_t> idx;
    // Leftover indices that don't fill a triangle are dropped: with 7, the loop runs at 0 and 3
    // and stops at 6.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no direction, so it gets an up normal instead of a division
        // by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            auto src = indices[i + static_cast<std::size_t>(k)];
            // Taken before the push, so indices simply count up; two triangles sharing an edge go
            // from 4 vertices to 6.
            idx.push_back(static_cast<std::uint32_t>(pos.size()));
            pos.push_back(positions[src]);
            nrm.push_back(n);
            if (!uvs.empty()) uv.push_back(uvs[src]);
            if (!colors.empty()) col.push_back(colors[src]);
        }
    }
    positions = std::move(pos);
    normals = std::move(nrm);
    uvs = std::move(uv);
    colors = std::move(col);
    indices = std::move(idx);
    ++version;
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Color* tint) {
    // Read before anything is appended: with 4 vertices already here, the other mesh's index 2
    // becomes 6.
    auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling; it
    // needs an invertible m.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    bool wantColors = !colors.empty() || !other.colors.empty() || tint;
    // Vertices already here turn white first, so that each appended colour lands at its own
    // vertex's index.
    if (wantColors && colors.size() < positions.size()) colors.resize(positions.size(), Color::White());
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vec3(m * Vec4(other.positions[i], 1.f)));
        if (i < other.normals.size()) normals.push_back(glm::normalize(nm * other.normals[i]));
        if (i < other.uvs.size()) uvs.push_back(other.uvs[i]);
        if (wantColors) {
            Color c = i < other.colors.size() ? other.colors[i] : Color::White();
            if (tint) c = Color(c.r * tint->r, c.g * tint->g, c.b * tint->b, c.a * tint->a);
            colors.push_back(c);
        }
    }
    for (auto i : other.indices)
        indices.push_back(base + i);
    ++version;
}

float Material::GetFloat(std::string_view key, float def) const {
    auto it = floats.find(key);
    return it == floats.end() ? def : it->second;
}

Color Material::GetColor(std::string_view key, Color def) const {
    auto it = colors.find(key);
    return it == colors.end() ? def : it->second;
}

Vec2 Material::GetTextureOffset(std::string_view key) const {
    auto it = textureOffsets.find(key);
    return it == textureOffsets.end() ? Vec2(0.f) : it->second;
}

bool Material::HasProperty(std::string_view key) const {
    return floats.count(key) || colors.count(key) || textureOffsets.count(key) || textures.count(key) ||
           matrices.count(key) || targets.count(key);
}

Mat4 Material::GetMatrix(std::string_view key) const {
    auto it = matrices.find(key);
    return it == matrices.end() ? Mat4(1.f) : it->second;
}

std::string Material::GetTarget(std::string_view key) const {
    auto it = targets.find(key);
    return it == targets.end() ? std::string() : it->second;
}

Camera* Camera::Main(const World& world) {
    Camera* best = nullptr;
    world.ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* c : o.GetComponents<Camera>()) {
            if (!c->enabled() || !c->targetTexture.empty()) continue;
            // On equal depth the camera visited first stays; the result is null if none qualifies.
            if (!best || c->depth > best->depth) best = c;
        }
    });
    return best;
}

}  // namespace ht
