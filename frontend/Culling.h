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

}  // namespace ht::frontend
