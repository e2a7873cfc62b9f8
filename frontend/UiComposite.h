#pragma once
// The UI kept as a picture: drawn into a window-sized texture only when it changes (its draw data, the
// texts' pictures or an uploaded image), and put on the window each frame by copying just the 64x64 tiles
// it covers, blended over the 3D picture. A HUD over a moving scene changes a few times a second, while
// drawing it costs a software rasteriser about twice what the copy does (llvmpipe, 2 cores: 1.3 against
// 0.6-0.9 ms at 1280x720).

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
    // over the window where it covers anything. `draw` draws the data into whatever is bound.
    template <typename DrawFn>
    void Draw(const ImDrawData& data, std::uint64_t signature, int width, int height, DrawFn draw) {
        if (!Prepare(data, signature, width, height)) {
            draw();
            return;
        }
        if (redraw_) {
            BeginRedraw();
            draw();
            EndRedraw();
        }
        Composite();
    }
    void Release();
    // Times the kept picture was drawn again; tiles copied by the last Draw.
    long long redraws() const { return redraws_; }
    int tilesCopied() const { return tilesCopied_; }

  private:
    bool Prepare(const ImDrawData& data, std::uint64_t signature, int width, int height);
    void BeginRedraw();
    void EndRedraw();
    void Composite();
    // Marks the tiles under every command's vertices (within its clip rectangle).
    void CoverTiles(const ImDrawData& data);

    GlProgram program_;
    RenderTarget picture_;
    GLuint vao_ = 0, vbo_ = 0;
    bool ready_ = false, redraw_ = false, valid_ = false;
    std::uint64_t signature_ = 0;
    int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
    std::vector<unsigned char> covered_;
    std::vector<float> quads_;  // x, y, u, v for six corners a run of tiles
    long long redraws_ = 0;
    int tilesCopied_ = 0;
    GLint savedFbo_ = 0;
};

}  // namespace ht::frontend
