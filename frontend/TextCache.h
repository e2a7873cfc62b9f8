#pragma once
// Keeps the finished look of UI texts (the glyphs and their outline copies) in one atlas texture, so a
// text that did not change since the last frames is drawn as one textured quad instead of five
// alpha-blended quads per glyph. A text is cached the second time it is seen (a text that changes every
// frame never is); entries unused for a few seconds are dropped. The atlas holds premultiplied colour,
// rendered with the same GL pipeline as the direct drawing at whole-pixel offsets, so the look does not
// change. One texture for every text matters on a software rasteriser: each distinct texture a frame's
// UI samples costs it far more than the pixels drawn from it.
//
// Space is handed out in shelves and not reused until the atlas is full; then it starts again empty at the
// next frame (so nothing this frame's draw data points at is overwritten before it is drawn), twice as
// tall, up to kMaxAtlasSide, when the texts still in use filled half of it.
//
// Texts are recorded while the ImGui frame is built; Flush() renders the new entries and must run
// after ImGui::Render() and before the draw data is rendered. HT_TEXT_CACHE=0 turns the cache off.

#include <epoxy/gl.h>
#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ht::frontend {

class TextCache {
  public:
    // Draws glyphs at positions relative to the text's anchor plus `offset`.
    using Emit = std::function<void(ImDrawList* list, ImVec2 offset)>;

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Off until the front end has a GL context and an ImGui renderer.
    void SetEnabled(bool on) { enabled_ = on && !disabledByEnv_; }
    bool enabled() const { return enabled_; }

    // Draws the text identified by `key` (everything its look depends on) at the whole-pixel `anchor`,
    // from the cache when it can. `emit` draws the text into a list.
    void Draw(ImDrawList* list, const std::string& key, ImVec2 anchor, const Emit& emit);

    // Renders entries recorded this frame and drops stale ones.
    void Flush();
    // Forgets every entry (the font atlas was baked again).
    void Clear();
    // Frees the GL objects; call while the GL context is still current.
    void Release();

    size_t size() const { return entries_.size(); }
    // Moves whenever a texture is rendered (a picture may change under the same texture name).
    long long renders() const { return renders_; }
    // Moves whenever places in the atlas may be handed out again (it started over, or was cleared): a
    // picture already drawn may then change under the same place. Rendering into free places does not.
    long long restarts() const { return restarts_; }

    // The atlas's size in texels (0 until the first text is cached).
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }

    static constexpr int kAtlasWidth = 1024;
    static constexpr int kMinAtlasHeight = 128;
    static constexpr int kMaxAtlasSide = 2048;

  private:
    struct Entry {
        ImVec2 origin;  // top left of the text's picture relative to the anchor (whole pixels)
        int w = 0, h = 0;
        int x = 0, y = 0;  // the picture's place in the atlas, rows counted from the top
        double lastUsed = 0;
        std::unique_ptr<ImDrawList> pending;  // glyphs still to be rendered into the atlas
    };
    void Render(Entry& e);
    // A place for a w x h picture; false when the atlas is full.
    bool Place(int w, int h, int& x, int& y);
    void StartAtlas(int height);

    bool enabled_ = false;
    bool disabledByEnv_ = false;
    double now_ = 0;
    GLuint fbo_ = 0, atlas_ = 0;
    int atlasW_ = 0, atlasH_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;  // the open shelf: where the next picture goes
    bool full_ = false;                         // a text did not fit: start again at the next frame
    long long frames_ = 0, fullAt_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, double> seen_;  // seen once, not cached yet
    std::vector<Entry*> toRender_;
    long long renders_ = 0;
    long long restarts_ = 0;
};

}  // namespace ht::frontend
