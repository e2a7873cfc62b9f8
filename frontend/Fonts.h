#pragma once
// DejaVu Sans and Sans Bold in ImGui's font atlas, rasterised at the pixel sizes the UI's texts are drawn at,
// so text is as crisp in a 4K window as at 1280x720 (a bitmap scaled up or down blurs). Texts ask for their
// size as they are laid out; a size asked for on two frames running is baked into the atlas at the start of
// the next UI frame (while other new sizes still arrive, as a screen comes in, once they stop, so that the
// screen is baked once), and until then the nearest baked size stands in. Sizes that only pass by (a popup's
// closing animation) are never baked. Baked sizes stay while the window keeps its size, so a screen seen
// before bakes nothing; after a resize, those unused for ten seconds go at the next bake.
//
// The atlas holds printable ASCII and Latin-1 plus every other letter a text has shown, not whole
// alphabets: the old fixed set (about 1100 glyphs at eleven sizes) took a 4096x3633 texture. It is
// one-channel on the GPU, the CPU copies are dropped once uploaded, and each font file is read once.

#include <imgui.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ht::frontend {

class Fonts {
  public:
    // Sets up the atlas (before the ImGui renderer makes its font texture) with a few usual sizes for this UI
    // scale. False when no font file loads: then ImGui's built-in font serves for everything.
    bool Init(float uiScale);
    // At the start of each UI frame, with the window's UI scale: true when texts want sizes or letters the
    // atlas lacks (call Rebake, then UploadTexture; fonts handed out before are gone).
    bool BeginFrame(float uiScale);
    void Rebake();
    // With a current GL context, after ImGui's OpenGL renderer is initialised: makes its other objects
    // (without its RGBA font texture) and uploads the atlas.
    void StartRenderer();
    // The atlas as a one-channel texture (read as white with the glyph in alpha), then the CPU pixels go.
    void UploadTexture();
    void ReleaseTexture();

    // The font to draw a text of this pixel height with (ImGui sizes: ascent minus descent): the one baked
    // at that size, else the nearest one. Asking counts as wanting the size.
    ImFont* Pick(float pixelSize, bool bold) const;
    // Letters a text is about to draw; one the atlas lacks is baked at the next frame.
    void NoteText(std::string_view utf8) const;
    ImFont* overlayFont() const { return overlay_; }
    // The sizes in the atlas now, in pixels, for one style.
    std::vector<int> bakedSizes(bool bold) const;

    // ImGui's font size for a widget's fontSize (an em size, as the layout editor uses).
    static float PixelSizeForFontSize(float fontSize) { return fontSize * 1.164f; }

    // Above this a text is drawn from the largest baked size, scaled up.
    static constexpr int kLargestSize = 320;
    // At most this many sizes per style; past it the nearest size stands in.
    static constexpr size_t kMostSizes = 32;
    // Frames a size due to be baked waits for others still arriving.
    static constexpr long long kMostBakeWait = 6;

  private:
    struct Want {
        long long lastFrame = -10;
        int streak = 0;
        float scale = 0;  // the UI scale it was last asked for at
    };
    void Bake();
    std::string regularPath_, boldPath_;
    std::vector<unsigned char> regularData_, boldData_;  // the font files, shared by every size
    unsigned int texture_ = 0;
    std::map<int, ImFont*> regular_, bold_;
    ImFont* overlay_ = nullptr;
    ImVector<ImWchar> ranges_;  // must outlive the atlas's build
    // What the texts of recent frames asked for; Pick and NoteText run while a const UI is drawn.
    mutable std::map<int, Want> wanted_[2];
    mutable std::set<ImWchar> letters_;
    mutable bool newLetters_ = false;
    long long frame_ = 0;
    long long steadySince_ = -1;  // the frame a size became due to be baked, while it waits
    float scale_ = 1;
    double bakeMs_ = 0;
    int maxTexture_ = 16384;  // the GPU's largest texture side, read when the renderer starts
};

}  // namespace ht::frontend
