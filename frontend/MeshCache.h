#pragma once
// GPU copies of the engine's meshes: uploaded on first sight and again when Mesh::version changes; dropped
// when the mesh is gone or unused for a while.

#include "engine/render/Render.h"
#include "frontend/MeshClusters.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace ht::frontend {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 boundsMin{0.f}, boundsMax{0.f};  // object space
    std::vector<MeshCluster> clusters;    // empty: drawn whole
    int version = -1;
    std::weak_ptr<Mesh> owner;  // tells a new mesh at a reused address from the old one
    long long lastUsedFrame = 0;
};

class MeshCache {
  public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, or null when it has no triangles.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, long long frame);
    // Frees meshes whose owner is gone or that went unused for `maxIdleFrames` frames.
    void Collect(long long frame, long long maxIdleFrames = 300);
    size_t size() const { return meshes_.size(); }
    long long uploads() const { return uploads_; }

  private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    long long uploads_ = 0;
};

}  // namespace ht::frontend
