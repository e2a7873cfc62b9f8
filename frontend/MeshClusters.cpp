/*
 * Gives each triangle of a big mesh the key of the grid cell its centroid lies in, sorts by key
 * and cuts the sorted list into one range per occupied cell. A triangle may stick out of its cell,
 * so each range's bounds are measured from its own vertices, not taken from the grid.
 */
#include "frontend/MeshClusters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ht::frontend {

std::vector<MeshCluster> ClusterTriangles(const std::vector<Vec3>& positions,
                                          std::vector<std::uint32_t>& indices) {
    const std::size_t triangles = indices.size() / 3;
    if (triangles < kClusterMinTriangles) return {};
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (std::uint32_t i : indices) {
        lo = glm::min(lo, positions[i]);
        hi = glm::max(hi, positions[i]);
    }
    const Vec3 extent = hi - lo;
    // Cells of a few tens of metres: a view culls whole stretches of track, and a mesh stays a few dozen
    // draws at most.
    const float cell = std::clamp(std::max({extent.x, extent.y, extent.z}) / 20.f, 12.f, 48.f);
    auto cellOf = [&](std::size_t t) {
        const Vec3 c =
            (positions[indices[t * 3]] + positions[indices[t * 3 + 1]] + positions[indices[t * 3 + 2]]) /
                3.f -
            lo;
        // Rounding can put a centroid slightly below lo; max keeps that from becoming a negative
        // number converted to unsigned.
        auto axis = [&](float v) { return static_cast<std::uint64_t>(std::max(0.f, std::floor(v / cell))); };
        // Each axis has 21 bits, x highest: cell (1, 0, 2) becomes (1 << 42) | 2. Keys stay
        // distinct while each axis has fewer than 2^21 cells.
        return (axis(c.x) << 42) | (axis(c.y) << 21) | axis(c.z);
    };
    std::vector<std::uint64_t> keys(triangles);
    for (std::size_t t = 0; t < triangles; ++t)
        keys[t] = cellOf(t);
    std::vector<std::uint32_t> order(triangles);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });

    std::vector<std::uint32_t> sorted;
    sorted.reserve(triangles * 3);
    std::vector<MeshCluster> clusters;
    for (std::size_t k = 0; k < triangles; ++k) {
        const std::uint32_t t = order[k];
        // The empty test comes first, so order[k - 1] is not read at k = 0.
        if (clusters.empty() || keys[t] != keys[order[k - 1]]) {
            MeshCluster c;
            c.first = static_cast<std::uint32_t>(sorted.size());
            // Starts at the top so that the first index replaces it; maxVertex starts at 0.
            c.minVertex = std::numeric_limits<std::uint32_t>::max();
            clusters.push_back(c);
        }
        MeshCluster& c = clusters.back();
        for (int v = 0; v < 3; ++v) {
            const std::uint32_t i = indices[t * 3 + v];
            sorted.push_back(i);
            c.minVertex = std::min(c.minVertex, i);
            c.maxVertex = std::max(c.maxVertex, i);
        }
        c.count += 3;
    }
    for (MeshCluster& c : clusters) {
        Vec3 a(std::numeric_limits<float>::max()), b(-std::numeric_limits<float>::max());
        for (std::uint32_t k = c.first; k < c.first + c.count; ++k) {
            a = glm::min(a, positions[sorted[k]]);
            b = glm::max(b, positions[sorted[k]]);
        }
        // The sphere encloses the bounding box: sides of 6, 8 and 0 have a diagonal of 10 and give
        // a radius of 5.
        c.center = (a + b) * 0.5f;
        c.radius = glm::length(b - a) * 0.5f;
    }
    // The ranges count positions in the sorted list, so the caller's list has to be replaced by
    // it.
    indices = std::move(sorted);
    return clusters;
}

}  // namespace ht::frontend
