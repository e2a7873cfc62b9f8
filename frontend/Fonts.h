#pragma once
// DejaVu Sans and Sans Bold in ImGui's font atlas, baked at a few sizes for the current UI scale; a text is
// drawn with the nearest baked size at or above what it needs, scaled down (never far up). The atlas is
// baked again when the window's UI scale changes by more than a fifth.

#include <imgui.h>

#include <array>
#include <string>

namespace ht::frontend {

class Fonts {
  public:
    // Sets up the atlas (before the ImGui renderer makes its font texture). False when no font file loads:
    // then ImGui's built-in font serves for everything.
    bool Init(float uiScale);
    // True when the scale moved far enough that the atlas should be baked again (call RebuildForScale).
    bool NeedsRebuild(float uiScale) const;
    // Re-bakes the atlas; the caller re-creates the GPU font texture afterwards.
    void RebuildForScale(float uiScale);

    // The font to draw a text of this pixel height with (ImGui sizes: ascent minus descent).
    ImFont* Pick(float pixelSize, bool bold) const;
    ImFont* overlayFont() const { return overlay_; }
    float bakedScale() const { return bakedScale_; }

    // ImGui's font size for a widget's fontSize (an em size, as the layout editor uses).
    static float PixelSizeForFontSize(float fontSize) { return fontSize * 1.164f; }

    static constexpr int kSizes = 5;

  private:
    void Bake(float uiScale);
    std::string regularPath_, boldPath_;
    std::array<ImFont*, kSizes> regular_{}, bold_{};
    std::array<float, kSizes> sizes_{};
    ImFont* overlay_ = nullptr;
    float bakedScale_ = 1;
};

}  // namespace ht::frontend
