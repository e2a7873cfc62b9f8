#pragma once
// What the renderer gathers from the world each frame: one item per mesh to draw, and the lights. Shared
// by the renderer's files, not part of its interface.

#include "frontend/Renderer.h"

#include <array>

namespace ht::frontend {

struct Renderer::DrawItem {
    const GpuMesh* mesh = nullptr;
    Mat4 model{1.f};
    glm::mat3 normalMat{1.f};
    const Material* material = nullptr;
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false;
    bool still = false;  // a caster that has not moved for a while
    int layer = 0;
    Vec3 center{0.f};
    float radius = 0;
    float scale = 1;  // the model matrix's largest axis scale
    float sortKey = 0;
};

struct Renderer::LightSetup {
    bool sun = false;
    Vec3 toLight{0.3f, 0.8f, 0.5f};
    Color color{1, 1, 1, 1};
    bool shadows = false;
    int points = 0;
    std::array<Vec4, shaders::kMaxPointLights> pointPos{};
    std::array<Vec3, shaders::kMaxPointLights> pointColor{};
};

}  // namespace ht::frontend
