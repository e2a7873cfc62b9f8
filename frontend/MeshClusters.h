#pragma once
// Big meshes (a whole track, its supports, its scenery) are drawn in pieces: their triangles are grouped
// by where they lie, so that the pieces out of view are culled like whole objects are. A software
// rasteriser pays for every vertex it shades and every triangle it clips, on screen or not.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace ht::frontend {

struct MeshCluster {
    std::uint32_t first = 0, count = 0;  // a range of the reordered index list
    std::uint32_t minVertex = 0, maxVertex = 0;
    Vec3 center{0.f};  // object space
    float radius = 0;
};

// Meshes with fewer triangles are drawn whole.
constexpr std::size_t kClusterMinTriangles = 2048;

// Reorders the triangles of `indices` (every index below positions.size()) so that those in one cell of a
// grid over the mesh are contiguous, keeping their order within a cell, and returns the cells' ranges and
// bounds. Empty (and `indices` untouched) for small meshes.
std::vector<MeshCluster> ClusterTriangles(const std::vector<Vec3>& positions,
                                          std::vector<std::uint32_t>& indices);

}  // namespace ht::frontend
