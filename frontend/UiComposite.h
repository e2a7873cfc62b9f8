#pragma once
// The UI kept as a picture: drawn into a window-sized texture only when it changes (its draw data, the
// texts' pictures or an uploaded image), and put on the window each frame by copying just the 64x64 tiles
// it covers, blended over the 3D picture. A HUD over a moving scene changes a few times a second, while
// drawing it costs a software rasteriser about twice what the copy does (llvmpipe, 2 cores: 1.3 against
// 0.6-0.9 ms at 1280x720). When it changes, only the tiles whose drawing changed are drawn again (a few
// rectangles round them, places far apart drawn apart): a clock's digits, not the whole HUD, and
// not a dimmed screen's full-window panel behind a lobby's list (7-19 ms a time drawn whole).

#include "frontend/GlProgram.h"
#include "frontend/RenderTarget.h"

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace ht::frontend {

class UiComposite {
  public:
    static constexpr int kTile = 64;

    UiComposite() = default;
    ~UiComposite();
    UiComposite(const UiComposite&) = delete;
    UiComposite& operator=(const UiComposite&) = delete;

    // False when the program does not build; Draw then draws the UI straight to the window.
    bool Init();
    // Puts `data` on the window framebuffer (bound by the caller, `width` x `height` pixels): drawn again
    // into the kept picture when `signature` differs from the last one (or the size does), then blended
    // over the window where it covers anything. `draw` draws the data into whatever is bound. `pictures`
    // moves whenever a texture the data samples may have changed under its name (a sprite uploaded again,
    // the text atlas started over): the whole picture is drawn again then; otherwise only the tiles whose
    // drawing changed, the data's clip rectangles narrowed to them (so `data` is changed).
    template <typename DrawFn>
    void Draw(ImDrawData& data, std::uint64_t signature, std::uint64_t pictures, int width, int height,
              DrawFn draw) {
        if (!Prepare(data, signature, pictures, width, height)) {
            draw();
            return;
        }
        if (redraw_) {
            KeepClips(data);
            StartRedraw();
            for (const TileRect& r : redrawRects_) {
                RedrawRect(data, r);
                draw();
            }
            EndRedraw();
        }
        Composite();
    }
    void Release();
    // Times the kept picture was drawn again; tiles copied by the last Draw; tiles drawn by the last redraw.
    long long redraws() const { return redraws_; }
    int tilesCopied() const { return tilesCopied_; }
    int tilesRedrawn() const { return tilesRedrawn_; }

  private:
    bool Prepare(const ImDrawData& data, std::uint64_t signature, std::uint64_t pictures, int width,
                 int height);
    // Tiles, inclusive indices, counted from the bottom row (GL's origin).
    struct TileRect {
        int x0, y0, x1, y1;
    };
    // At most this many rectangles are drawn again, each a pass over the whole draw data, which costs about
    // as much as drawing kPassTiles tiles more (llvmpipe, two cores: 1.5 ms against 25 microseconds a tile).
    static constexpr int kMostRects = 4;
    static constexpr int kPassTiles = 60;
    // Changed tiles this close along a row (fewer unchanged tiles between) are drawn in one rectangle.
    static constexpr int kJoinGap = 2;
    // The rectangles to draw again round the tiles whose drawing changed (`changed`, row by row).
    void PlanRedraw(const std::vector<unsigned char>& changed);
    void KeepClips(const ImDrawData& data);
    // Binds the kept picture (once for all rectangles: each change of target makes a software rasteriser
    // start on what was queued), and gives the caller's target back.
    void StartRedraw();
    void EndRedraw();
    // Clears one rectangle of the kept picture and narrows every command's clip to it (from the kept clips).
    void RedrawRect(ImDrawData& data, const TileRect& r);
    void Composite();
    // Marks the tiles under every command's vertices (within its clip rectangle), and what each tile's
    // drawing is (a hash of every command over it, in order).
    void CoverTiles(const ImDrawData& data);

    GlProgram program_;
    RenderTarget picture_;
    GLuint vao_ = 0, vbo_ = 0;
    bool ready_ = false, redraw_ = false, valid_ = false;
    std::uint64_t signature_ = 0, pictures_ = 0;
    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    std::vector<unsigned char> covered_;
    std::vector<std::uint64_t> tileDrawing_, keptDrawing_;  // this frame's, and the kept picture's
    std::vector<TileRect> redrawRects_;
    std::vector<ImVec4> clips_;  // the data's own clip rectangles, command by command
    int tilesRedrawn_ = 0;
    std::vector<float> quads_;  // x, y, u, v for six corners a run of tiles
    long long redraws_ = 0;
    int tilesCopied_ = 0;
    GLint savedFbo_ = 0;
};

}  // namespace ht::frontend
