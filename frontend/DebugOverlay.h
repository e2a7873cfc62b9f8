#pragma once
// ImGui overlays: the frame-time readout (F3) and the scene inspector (F2): the object tree with active
// flags, and the fields of the selected object's components as their TypeInfo describes them.

#include "engine/core/World.h"

#include <array>
#include <cstdint>
#include <string>

namespace ht::frontend {

struct FrameFigures {
    float frameMs = 0;
    int drawCalls = 0, shadowDrawCalls = 0;
    long long triangles = 0;
    int voices = 0;
    int controllers = 0;
    std::string renderer;
};

class FrameTimeOverlay {
  public:
    void Record(float frameMs);
    void Draw(const FrameFigures& figures);
    float AverageMs() const;

  private:
    std::array<float, 120> history_{};
    int next_ = 0;
    int count_ = 0;
};

class SceneInspector {
  public:
    void Draw(World& world, bool* open);

  private:
    void DrawNode(GameObject& obj);
    std::uint64_t selected_ = 0;
};

}  // namespace ht::frontend
