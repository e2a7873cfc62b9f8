#pragma once
// Signatures of what a frame would draw, so a frame whose picture is the one on screen already need not be
// drawn again. Two frames with equal signatures draw the same pixels: the signature covers everything the
// drawing reads (the 3D scene's meshes, matrices, materials, lights, cameras and settings; the UI's draw
// lists with their textures; the window's size). Not a cryptographic hash: a chance collision costs at
// most a frame drawn up to a second late (the idle refresh).

#include "engine/core/World.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

struct ImDrawData;

namespace ht::frontend {

class SignatureHasher {
  public:
    void AddBytes(const void* data, std::size_t size);
    template <typename T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&v, sizeof v);
    }
    void Add(std::string_view s) {
        Add(s.size());
        AddBytes(s.data(), s.size());
    }
    void Add(const std::string& s) { Add(std::string_view(s)); }
    std::uint64_t value() const;

  private:
    void Mix(std::uint64_t word);
    std::uint64_t h_ = 0x9e3779b97f4a7c15ull;
};

// Vertices, indices, clip rectangles, textures and callbacks of every command list.
std::uint64_t HashDrawData(const ImDrawData& data);
// Shader, properties and textures (with their pixel versions); 0 for none.
std::uint64_t HashMaterial(const Material* material);
// What the camera sees from where, into which target.
void AddCamera(SignatureHasher& h, const Camera& camera);
void AddRenderSettings(SignatureHasher& h, const RenderSettings& settings);

}  // namespace ht::frontend
