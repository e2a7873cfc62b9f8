#pragma once
// DejaVu Sans and Sans Bold in ImGui's font atlas, baked at a few sizes for the current UI scale; a text is
// drawn with the nearest baked size at or above what it needs, scaled down (never far up). The atlas is
// baked again when the window's UI scale changes by more than a fifth.
//
// The atlas holds about 1100 glyphs at eleven sizes (up to 93 px): as ImGui's renderer makes it, RGBA on the
// GPU plus CPU copies in two formats, it took ~150 MB. Here it is one-channel on the GPU, the CPU copies are
// dropped once uploaded, and each font file is read once.

#include <imgui.h>

#include <array>
#include <string>
#include <vector>

namespace ht::frontend {

class Fonts {
  public:
    // Sets up the atlas (before the ImGui renderer makes its font texture). False when no font file loads:
    // then ImGui's built-in font serves for everything.
    bool Init(float uiScale);
    // True when the scale moved far enough that the atlas should be baked again (call RebuildForScale).
    bool NeedsRebuild(float uiScale) const;
    // Re-bakes the atlas; the caller re-creates the GPU font texture afterwards (UploadTexture).
    void RebuildForScale(float uiScale);
    // With a current GL context, after ImGui's OpenGL renderer is initialised: makes its other objects
    // (without its RGBA font texture) and uploads the atlas.
    void StartRenderer();
    // The atlas as a one-channel texture (read as white with the glyph in alpha), then the CPU pixels go.
    void UploadTexture();
    void ReleaseTexture();

    // The font to draw a text of this pixel height with (ImGui sizes: ascent minus descent).
    ImFont* Pick(float pixelSize, bool bold) const;
    ImFont* overlayFont() const { return overlay_; }
    float bakedScale() const { return bakedScale_; }

    // ImGui's font size for a widget's fontSize (an em size, as the layout editor uses).
    static float PixelSizeForFontSize(float fontSize) { return fontSize * 1.164f; }

    static constexpr int kSizes = 5;

  private:
    void Bake(float uiScale);
    void BakeAt(float uiScale);
    std::string regularPath_, boldPath_;
    std::vector<unsigned char> regularData_, boldData_;  // the font files, shared by every size
    unsigned int texture_ = 0;
    std::array<ImFont*, kSizes> regular_{}, bold_{};
    std::array<float, kSizes> sizes_{};
    ImFont* overlay_ = nullptr;
    float bakedScale_ = 1;
    float askedScale_ = 1;
};

}  // namespace ht::frontend
