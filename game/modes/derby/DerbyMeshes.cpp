/*
 * Builds box-shaped geometry in code by appending positions, uvs, colours and indices to a mesh,
 * so several shapes can share one mesh. Each face brings its own four vertices, which keeps edges
 * hard and lets a face carry its own shade in the vertex colours. The indices count from the
 * number of positions before the face is added, so the per-vertex lists must grow together.
 * BoxMesh finishes by computing normals, since the appending functions write none.
 */
#include "game/modes/derby/DerbyMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

void AddBox(ht::Mesh& mesh, const ht::Vec3& centre, const ht::Quat& rot, const ht::Vec3& size,
            ht::Color colour, bool top) {
    static const ht::Vec3 kNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const ht::Vec3& n : kNormals) {
        if (!top && n.y > 0.5f) continue;
        ht::Vec3 u = std::fabs(n.y) > 0.5f ? ht::Vec3(1, 0, 0) : ht::Vec3(0, 1, 0);
        ht::Vec3 v = glm::cross(n, u);
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            // The corners sit at plus or minus 1 on each axis, so half the size places them: on
            // the +x face of a (4, 2, 6) box, x is 2, y is ±1 and z is ±3.
            ht::Vec3 local = (n + u * a + v * b) * 0.5f * size;
            mesh.positions.push_back(centre + rot * local);
            mesh.uvs.emplace_back((a + 1) * 0.5f * (std::fabs(n.x) > 0.5f ? size.z : size.x) / 4,
                                  (b + 1) * 0.5f * (std::fabs(n.y) > 0.5f ? size.z : size.y) / 4);
            float shade = n.y > 0.5f ? 1.08f : (n.y < -0.5f ? 0.6f : 0.85f + 0.05f * n.x);
            // The top's factor of 1.08 would take a white box above 1, so each channel is capped.
            mesh.colors.emplace_back(std::min(colour.r * shade, 1.f), std::min(colour.g * shade, 1.f),
                                     std::min(colour.b * shade, 1.f), 1);
        }
        // Faces wound so that the front faces outwards whichever way u × v points.
        bool flip = glm::dot(glm::cross(u, v), n) < 0;
        if (flip)
            mesh.indices.insert(mesh.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        else
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

void AddCheckeredTop(ht::Mesh& mesh, const ht::Vec3& topCentre, const ht::Quat& rot, float width,
                     float length, float cell) {
    const ht::Color light(1, 1, 1, 1), dark(0.74f, 0.74f, 0.74f, 1);
    int ix = 0;
    // The small margin stops rounding from adding a sliver at the edge. Squares that don't fit are
    // cut: width 5 with cell 2 starts squares at -2.5, -0.5 and 1.5, the last only 1 wide. The
    // cell must be above 0 or the loop never advances.
    for (float x = -width / 2; x < width / 2 - 1e-3f; x += cell, ++ix) {
        int iz = 0;
        float x1 = std::min(x + cell, width / 2);
        for (float z = -length / 2; z < length / 2 - 1e-3f; z += cell, ++iz) {
            float z1 = std::min(z + cell, length / 2);
            auto base = static_cast<std::uint32_t>(mesh.positions.size());
            for (ht::Vec3 p :
                 {ht::Vec3(x, 0.f, z), ht::Vec3(x, 0.f, z1), ht::Vec3(x1, 0.f, z1), ht::Vec3(x1, 0.f, z)})
                mesh.positions.push_back(topCentre + rot * p);
            mesh.uvs.insert(mesh.uvs.end(), 4, ht::Vec2(0.5f));
            mesh.colors.insert(mesh.colors.end(), 4, (ix + iz) % 2 ? light : dark);
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
}

std::shared_ptr<ht::Mesh> BoxMesh(const std::string& name, const ht::Vec3& size, ht::Color colour) {
    auto m = std::make_shared<ht::Mesh>();
    m->name = name;
    AddBox(*m, ht::Vec3(0.f), ht::Quat(1, 0, 0, 0), size, colour);
    m->RecalculateNormals();
    return m;
}

std::shared_ptr<ht::Material> PlainMaterial(const std::string& name, ht::Color colour, const char* shader) {
    auto m = std::make_shared<ht::Material>(shader);
    m->name = name;
    m->SetColor(colour);
    return m;
}

}  // namespace game
