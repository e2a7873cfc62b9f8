#pragma once
// DejaVu Sans and Sans Bold in ImGui's font atlas, rasterised at the pixel sizes the UI's texts are drawn at,
// so text is as crisp in a 4K window as at 1280x720 (a bitmap scaled up or down blurs). Texts ask for their
// size as they are laid out; a size asked for on two frames running is baked into the atlas at the start of
// the next UI frame (while other new sizes still arrive, as a screen comes in, once they stop, so that the
// screen is baked once), and until then the nearest baked size stands in. Sizes that only pass by (a popup's
// closing animation) are never baked. Baked sizes stay while the window keeps its size, so a screen seen
// before bakes nothing; after a resize, those unused for ten seconds go at the next bake. When a scene
// comes in (or the window changes size) the texts of its hidden screens ask for theirs too, so that a HUD
// shown when a level's intro ends, or a dialog, finds them baked.
//
// A bake rasterises the whole atlas again (tens of milliseconds with a screen's large sizes). In the
// player's loop it runs on a thread of its own, at a low priority, while the frames go on with the old
// atlas; the new one comes in at the start of a later UI frame. Runs that step frames one by one (tests,
// screenshots) bake at once, so their pictures depend on the frame count alone.
//
// The atlas holds printable ASCII and Latin-1 plus every other letter a text has shown, not whole
// alphabets: the old fixed set (about 1100 glyphs at eleven sizes) took a 4096x3633 texture. It is
// one-channel on the GPU, the CPU copies are dropped once uploaded, and each font file is read once.

#include <imgui.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ht::frontend {

class Fonts {
  public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Sets up the atlas (before the ImGui renderer makes its font texture) with a few usual sizes for this UI
    // scale, and hands it to the current ImGui context. False when no font file loads: then ImGui's built-in
    // font serves for everything.
    bool Init(float uiScale);
    // At the start of each UI frame, with the window's UI scale: true when the atlas changed (call
    // UploadTexture; fonts handed out before are gone). Texts that want sizes or letters the atlas lacks
    // start a bake: in the background (it comes in at a later frame), or at once.
    bool BeginFrame(float uiScale, bool background = false);
    // Waits for a bake under way; its atlas comes in at the next BeginFrame.
    void FinishBake();
    bool baking() const { return running_.valid(); }
    // Waits for a bake under way and gives ImGui back its own atlas: before the ImGui context goes.
    void Detach();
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
    struct Bake;  // what a bake is made from (copied, so that texts may go on asking) and what it makes
    static void Build(Bake& bake);
    bool Due();
    void StartBake(bool background);
    void Install();
    struct Want {
        long long lastFrame = -10;
        int streak = 0;
        float scale = 0;  // the UI scale it was last asked for at
    };
    std::string regularPath_, boldPath_;
    std::vector<unsigned char> regularData_, boldData_;  // the font files, shared by every size
    unsigned int texture_ = 0;
    std::unique_ptr<ImFontAtlas> atlas_;
    ImFontAtlas* imguiAtlas_ = nullptr;  // the context's own, given back by Detach
    std::map<int, ImFont*> regular_, bold_;
    ImFont* overlay_ = nullptr;
    ImVector<ImWchar> ranges_;    // the letters of the atlas in use, as its build read them
    std::unique_ptr<Bake> bake_;  // under way, or done and not yet in
    std::future<void> running_;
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
