/*
 * Picks the parts of a mesh that a view may see and draws them in as few calls as their order
 * allows. Each cluster's bounding sphere is tested against the planes, and neighbours that pass
 * are gathered into one index range. The caller's `seen` carries the count from mesh to mesh.
 */
#include "frontend/Culling.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ht::frontend {

Planes FrustumPlanes(const Mat4& m) {
    Planes p;
    // Transposed, the matrix gives its rows as t[i]. Clip space holds -w <= x <= w, so row 3 plus
    // or minus another row is one plane.
    Mat4 t = glm::transpose(m);
    p[0] = t[3] + t[0];
    p[1] = t[3] - t[0];
    p[2] = t[3] + t[1];
    p[3] = t[3] - t[1];
    p[4] = t[3] + t[2];
    p[5] = t[3] - t[2];
    for (auto& pl : p)
        pl /= glm::length(Vec3(pl));
    return p;
}

bool SphereVisible(const Planes& planes, Vec3 centre, float radius) {
    for (const auto& pl : planes)
        if (glm::dot(Vec3(pl), centre) + pl.w < -radius) return false;
    return true;
}

long long DrawVisible(const GpuMesh& mesh, const Mat4& model, float scale, const Planes& planes) {
    long long seen = 0;
    return DrawVisibleShare(mesh, model, scale, planes, seen, 0, std::numeric_limits<long long>::max());
}

long long DrawVisibleShare(const GpuMesh& mesh, const Mat4& model, float scale, const Planes& planes,
                           long long& seen, long long from, long long to) {
    if (mesh.clusters.empty()) {
        // A part belongs to the share in which it begins: with [100, 200), one of 50 triangles
        // starting at 190 is drawn whole.
        const long long start = seen;
        seen += mesh.indexCount / 3;
        if (start < from || start >= to) return 0;
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        return mesh.indexCount / 3;
    }
    long long triangles = 0;
    std::uint32_t first = 0, count = 0, lo = 0, hi = 0;
    auto flush = [&] {
        if (count == 0) return;
        glDrawRangeElements(GL_TRIANGLES, lo, hi, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
        triangles += count / 3;
        count = 0;
    };
    for (const MeshCluster& c : mesh.clusters) {
        if (!SphereVisible(planes, Vec3(model * Vec4(c.center, 1.f)), c.radius * scale)) {
            // A skipped cluster breaks the run, which must stay contiguous in the index buffer.
            flush();
            continue;
        }
        const long long start = seen;
        seen += c.count / 3;
        if (start < from || start >= to) {
            flush();
            continue;
        }
        if (count == 0) {
            first = c.first;
            lo = c.minVertex;
            hi = c.maxVertex;
        }
        count += c.count;
        lo = std::min(lo, c.minVertex);
        hi = std::max(hi, c.maxVertex);
    }
    flush();
    return triangles;
}

}  // namespace ht::frontend
