#pragma once
// Frustum culling: the planes of a view, spheres against them, and drawing the pieces of a mesh a view may
// see.

#include "engine/core/Math.h"
#include "frontend/MeshCache.h"

#include <array>

namespace ht::frontend {

using Planes = std::array<Vec4, 6>;

// Frustum planes of a clip matrix (inside: dot(plane, (p, 1)) >= 0), normalised so distances are metres.
Planes FrustumPlanes(const Mat4& m);
bool SphereVisible(const Planes& planes, Vec3 centre, float radius);
// Draws the parts of a mesh (its vertex array bound) that the planes may see, a mesh without clusters
// whole, adjacent parts in one call; returns the triangles drawn.
long long DrawVisible(const GpuMesh& mesh, const Mat4& model, float scale, const Planes& planes);
// One share of what DrawVisible would draw across many meshes: `seen` counts the triangles in view so far
// (the meshes before this one, the same ones in the same order each time), and of this mesh's parts those
// that begin at a count in [from, to) are drawn. Drawing every share of a run of meshes draws each of their
// triangles in view once. With `from` == `to` nothing is drawn and only `seen` moves on.
long long DrawVisibleShare(const GpuMesh& mesh, const Mat4& model, float scale, const Planes& planes,
                           long long& seen, long long from, long long to);

}  // namespace ht::frontend
