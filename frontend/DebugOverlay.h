#pragma once
// ImGui overlays: the frame-time readout (F3) and the scene inspector (F2): the object tree with active
// flags, and the fields of the selected object's components as their TypeInfo describes them.

#include "engine/core/World.h"

#include <array>
#include <cstdint>
#include <string>

namespace ht::frontend {

struct FrameFigures {
    int drawCalls = 0, shadowDrawCalls = 0;
    long long triangles = 0;
    int voices = 0;
    int controllers = 0;
    std::string renderer;
    std::string pacing;  // the cap in force and why
};

// The figures change only every half second, so that an idle screen showing them stays idle.
class FrameTimeOverlay {
  public:
    // A frame drawn: the time its work took (events, the world's frame, drawing, the swap), the time since
    // the previous frame drawn (the pacing included) and the process's CPU time in between (every thread).
    void Record(float drawMs, float intervalMs, double cpuMs);
    void Draw(const FrameFigures& figures, double now);
    // Of the drawing, over the last frames.
    float AverageMs() const;

  private:
    std::array<float, 120> history_{};  // intervals
    std::array<float, 120> shownHistory_{};
    int next_ = 0;
    int count_ = 0;
    std::array<float, 120> drawMs_{};
    double sumInterval_ = 0, sumDraw_ = 0, sumCpu_ = 0, worst_ = 0;
    int frames_ = 0;
    double shownAt_ = -1;
    float shownFps_ = 0, shownInterval_ = 0, shownDraw_ = 0, shownCpu_ = 0, shownWorst_ = 0;
};

class SceneInspector {
  public:
    void Draw(World& world, bool* open);

  private:
    void DrawNode(GameObject& obj);
    std::uint64_t selected_ = 0;
};

}  // namespace ht::frontend
