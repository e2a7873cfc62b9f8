/*
 * Keeps one set of GL buffers per mesh, found by the mesh's address, and refills it when the
 * version or the owner behind that address changes. Get uploads on demand and stamps the entry
 * with the frame number; Collect compares that stamp with its own frame argument, so both need the
 * same counter. Upload interleaves the vertex data, drops triangles with bad indices and lets
 * ClusterTriangles reorder the rest before they are copied to GL. Uploading and freeing need the
 * GL context, so the cache must be destroyed while it is current.
 */
#include "frontend/MeshCache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ht::frontend {

namespace {

// Upload describes this layout to GL as attributes 0 to 3, in this order. Offsets follow the
// struct, but component counts and types are written out there and must be changed along with it.
struct Vertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes first because a value
// outside the byte's range could not be converted.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

// Compares the owners' control blocks, not addresses, which works even after `a` has expired.
bool SameOwner(const std::weak_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Smooth normals for a mesh that came without any (game meshes normally carry flat ones).
std::vector<Vec3> AveragedNormals(const Mesh& m) {
    std::vector<Vec3> n(m.positions.size(), Vec3(0.f));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // The length of the cross product is twice the triangle's area, so large triangles weigh
        // more in the sum.
        Vec3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) {
        float len = glm::length(v);
        // A vertex of no triangle, or one whose normals cancel out, points up instead of being
        // divided by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    return n;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : meshes_)
        Free(gpu);
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, long long frame) {
    if (!mesh || mesh->positions.empty() || mesh->indices.size() < 3) return nullptr;
    // Makes an empty entry for a new mesh. Adding others does not move it, so the pointer returned
    // stays valid until Collect erases the entry.
    GpuMesh& gpu = meshes_[mesh.get()];
    if (gpu.vao == 0 || gpu.version != mesh->version || !SameOwner(gpu.owner, mesh)) {
        Upload(*mesh, gpu);
        gpu.version = mesh->version;
        gpu.owner = mesh;
        ++uploads_;
    }
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void MeshCache::Collect(long long frame, long long maxIdleFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With a limit of 300, an entry last used in frame 100 stays through frame 400 and goes at
        // 401.
        if (it->second.owner.expired() || frame - it->second.lastUsedFrame > maxIdleFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& m, GpuMesh& gpu) {
    std::vector<Vec3> generated;
    const std::vector<Vec3>* normals = &m.normals;
    // Normals count only when there is one for each vertex; otherwise the whole list is generated.
    if (m.normals.size() != m.positions.size()) {
        generated = AveragedNormals(m);
        normals = &generated;
    }
    std::vector<Vertex> verts(m.positions.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        Vertex& v = verts[i];
        const Vec3& p = m.positions[i];
        const Vec3& n = (*normals)[i];
        // Vertices beyond the end of the colour or uv list keep white and (0, 0).
        v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {255, 255, 255, 255}, {0, 0}};
        if (i < m.colors.size()) {
            const Color& c = m.colors[i];
            v.color[0] = ToByte(c.r);
            v.color[1] = ToByte(c.g);
            v.color[2] = ToByte(c.b);
            v.color[3] = ToByte(c.a);
        }
        if (i < m.uvs.size()) {
            v.uv[0] = m.uvs[i].x;
            v.uv[1] = m.uvs[i].y;
        }
    }
    // Indices past the vertex list would read outside the buffer on the GPU: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        if (m.indices[i] >= verts.size() || m.indices[i + 1] >= verts.size() ||
            m.indices[i + 2] >= verts.size())
            continue;
        indices.insert(indices.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }

    // Reorders `indices` in place, so it must come before the copy to GL. It reads positions
    // without a range check and relies on the filter above.
    gpu.clusters = ClusterTriangles(m.positions, indices);

    // The GL names are made once; a later upload refills the same buffers.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // The vertex array records the index buffer and the attribute pointers set below, so it is
    // bound first and unbound at the end, before other code can alter it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.boundsMin = m.boundsMin();
    gpu.boundsMax = m.boundsMax();
}

void MeshCache::Free(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    // With the names back at 0, a second Free deletes nothing and an Upload would make new
    // buffers.
    gpu = GpuMesh{};
}

}  // namespace ht::frontend
