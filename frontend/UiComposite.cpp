/*
 * Finds which tiles of the window the ImGui draw data touches, hashes what lies over each, and
 * compares the hashes with those of the kept picture to plan a few rectangles to draw again.
 * Prepare does this planning and runs first; the clips are then saved, the rectangles cleared and
 * drawn one by one, and Composite blends the covered tiles over the window. The copy's vertices
 * are rebuilt only when the signature or the size changes, so on other frames Composite reuses the
 * last ones.
 */
#include "frontend/UiComposite.h"
#include "frontend/PictureSignature.h"
#include "frontend/Shaders.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace ht::frontend {
namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;  // window pixels, origin bottom left
layout(location = 1) in vec2 aUv;
uniform vec2 uSize;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

UiComposite::~UiComposite() {
    Release();
}

// Zeroing the names lets this run twice, as it does when the destructor follows an explicit call.
// The GL context must be current.
void UiComposite::Release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vbo_ = vao_ = 0;
    picture_.Release();
    valid_ = false;
}

bool UiComposite::Init() {
    // The kept picture holds colours already multiplied by their alpha (the UI drawn over transparent black
    // with the usual blending), so it goes over the scene with ONE, ONE_MINUS_SRC_ALPHA.
    ready_ = program_.Build("ui composite", kVertex, shaders::kPictureFragment);
    if (!ready_) return false;
    program_.Use();
    // Uniform values stay with the program, so the texture unit is set once here.
    glUniform1i(program_.Loc("uPicture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Each vertex is x, y, u, v. The vertex array remembers which buffer the attributes read, so
    // Composite can refill that buffer each frame without setting them up again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Returns false when the caller has to draw straight to the window. On true, `redraw_` and
// `redrawRects_` say what must be drawn before Composite. `pictures` is compared only once the
// signature differs or nothing valid is kept; a move of it alone starts no redraw.
bool UiComposite::Prepare(const ImDrawData& data, std::uint64_t signature, std::uint64_t pictures, int width,
                          int height) {
    if (!ready_ || width <= 0 || height <= 0) return false;
    if (!picture_.valid() || picture_.kind() != RenderTarget::Kind::Texture2D || width != width_ ||
        height != height_) {
        valid_ = false;
        if (!picture_.CreateTexture2D(width, height, false, false)) {
            Log::Warn("UI: no {}x{} picture to keep, drawing the UI every frame", width, height);
            picture_.Release();
            // Gives up for good rather than trying the allocation again each frame: until Init
            // runs again, every call returns false at the top.
            ready_ = false;
            return false;
        }
        glBindTexture(GL_TEXTURE_2D, picture_.texture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        width_ = width;
        height_ = height;
        // Rounded up so a partial tile counts: 1280x720 gives 20 x 12 tiles, the top row only 16
        // pixels tall.
        tilesX_ = (width + kTile - 1) / kTile;
        tilesY_ = (height + kTile - 1) / kTile;
    }
    redraw_ = !valid_ || signature != signature_;
    if (redraw_) {
        // Has to be worked out before the lines below overwrite `valid_` and `pictures_`. When
        // true every tile counts as changed, so the plan is one rectangle over the window and old
        // pixels are cleared even where nothing is drawn now.
        const bool whole = !valid_ || pictures != pictures_ || keptDrawing_.size() != covered_.size();
        signature_ = signature;
        pictures_ = pictures;
        valid_ = true;
        CoverTiles(data);
        std::vector<unsigned char> changed(tileDrawing_.size());
        for (size_t t = 0; t < changed.size(); ++t)
            changed[t] = whole || t >= keptDrawing_.size() || tileDrawing_[t] != keptDrawing_[t];
        PlanRedraw(changed);
        keptDrawing_ = tileDrawing_;
        // Drawn differently but to the same pixels everywhere (nothing moved): nothing to draw.
        if (redrawRects_.empty()) redraw_ = false;
    }
    return true;
}

// Works in two stages: changed tiles are first gathered into rectangles that do not overlap, then
// rectangles are merged while a merge is cheaper than another pass. With no changed tile the list
// stays empty, which Prepare takes as nothing to draw.
void UiComposite::PlanRedraw(const std::vector<unsigned char>& changed) {
    redrawRects_.clear();
    tilesRedrawn_ = 0;
    // Row by row, the runs of changed tiles (joined across short gaps); a run that spans what the
    // rectangle above it spans carries it down a row.
    std::vector<TileRect> open, next;
    for (int ty = 0; ty < tilesY_; ++ty) {
        next.clear();
        for (int tx = 0; tx < tilesX_;) {
            auto at = [&](int x) {
                return changed[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) +
                               static_cast<size_t>(x)];
            };
            if (!at(tx)) {
                ++tx;
                continue;
            }
            int end = tx;  // the last changed tile of the run
            // The limit moves along with `end`. After changed tile 3, tile 6 still joins (4 and 5
            // lie between); if the next changed one is 7, it starts a run of its own.
            for (int x = tx + 1; x < tilesX_ && x <= end + kJoinGap + 1; ++x)
                if (at(x)) end = x;
            // Only an exact match of both ends continues a rectangle; a wider or narrower run
            // starts a new one.
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](const TileRect& r) { return r.x0 == tx && r.x1 == end; });
            if (above != open.end()) {
                next.push_back({tx, above->y0, end, ty});
                open.erase(above);
            } else {
                next.push_back({tx, ty, end, ty});
            }
            tx = end + 1;
        }
        // What is left in `open` found no continuation in this row, so it is finished. The
        // rectangles that reach the last row are added after the loop.
        redrawRects_.insert(redrawRects_.end(), open.begin(), open.end());
        open.swap(next);
    }
    redrawRects_.insert(redrawRects_.end(), open.begin(), open.end());
    // Each rectangle is a pass over the whole draw data (its long commands cross most of them): the two
    // whose joining adds the fewest tiles become the rectangle round both (and round any other it then
    // overlaps: no tile may be drawn twice) while that costs less than a pass, or while there are too many.
    auto area = [](const TileRect& r) { return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1); };
    auto join = [](const TileRect& a, const TileRect& b) {
        return TileRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                        std::max(a.y1, b.y1)};
    };
    auto overlap = [](const TileRect& a, const TileRect& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    // Two single tiles at opposite ends of a 20-tile row add 20 - 2 = 18 tiles when joined, fewer
    // than kPassTiles, so they merge. In opposite corners of a 20 x 12 grid they add 238 and stay
    // apart, unless more than kMostRects rectangles remain. Every round removes at least one
    // rectangle, so the loop ends.
    while (redrawRects_.size() > 1) {
        size_t bi = 0, bj = 1;
        int best = std::numeric_limits<int>::max();
        for (size_t i = 0; i < redrawRects_.size(); ++i)
            for (size_t j = i + 1; j < redrawRects_.size(); ++j) {
                const int added = area(join(redrawRects_[i], redrawRects_[j])) - area(redrawRects_[i]) -
                                  area(redrawRects_[j]);
                if (added < best) best = added, bi = i, bj = j;
            }
        if (best > kPassTiles && static_cast<int>(redrawRects_.size()) <= kMostRects) break;
        TileRect joined = join(redrawRects_[bi], redrawRects_[bj]);
        // `bj` is the larger index and goes first; erasing `bi` first would shift it.
        redrawRects_.erase(redrawRects_.begin() + static_cast<std::ptrdiff_t>(bj));
        redrawRects_.erase(redrawRects_.begin() + static_cast<std::ptrdiff_t>(bi));
        // Starts over after each absorbed rectangle, since the larger one may now reach some that
        // were already passed.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < redrawRects_.size(); ++k)
                if (overlap(joined, redrawRects_[k])) {
                    joined = join(joined, redrawRects_[k]);
                    redrawRects_.erase(redrawRects_.begin() + static_cast<std::ptrdiff_t>(k));
                    grew = true;
                    break;
                }
        }
        redrawRects_.push_back(joined);
    }
    for (const TileRect& r : redrawRects_)
        tilesRedrawn_ += (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1);
}

// Must run before the first RedrawRect, which overwrites the clips. Every command gets an entry,
// even those CoverTiles skips, because RedrawRect matches them by position alone.
void UiComposite::KeepClips(const ImDrawData& data) {
    clips_.clear();
    for (int l = 0; l < data.CmdListsCount; ++l)
        for (const ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer)
            clips_.push_back(cmd.ClipRect);
}

// Fills `covered_`, `tileDrawing_` and `quads_` from the draw data, using the tile grid Prepare
// has set. A triangle counts for every tile under its bounding box, so a tile it only passes near
// may be redrawn needlessly, but none it touches is missed.
void UiComposite::CoverTiles(const ImDrawData& data) {
    covered_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
    std::vector<SignatureHasher> tiles(covered_.size());
    const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
            // Triangle by triangle (a command holds every quad drawn with one texture in a row, far apart
            // as they may be): the texture, the clip and the triangle's corners go into each tile under
            // it, so a tile's drawing changes only when what is drawn over it does.
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                SignatureHasher drawing;
                drawing.Add(cmd.TextureId);
                drawing.Add(cmd.ClipRect);
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (unsigned c = 0; c < 3; ++c) {
                    const ImDrawVert& v = list.VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + c)])];
                    drawing.Add(v);
                    x0 = std::min(x0, v.pos.x);
                    y0 = std::min(y0, v.pos.y);
                    x1 = std::max(x1, v.pos.x);
                    y1 = std::max(y1, v.pos.y);
                }
                // Cutting the box to the clip keeps hidden parts from marking tiles; a triangle
                // wholly outside is dropped.
                x0 = std::max(x0, cmd.ClipRect.x);
                y0 = std::max(y0, cmd.ClipRect.y);
                x1 = std::min(x1, cmd.ClipRect.z);
                y1 = std::min(y1, cmd.ClipRect.w);
                if (x1 <= x0 || y1 <= y0) continue;
                // Window pixels from the top, then tiles counted from the bottom row (GL's origin); a pixel
                // of margin for the edges' blending.
                const float px0 = (x0 - data.DisplayPos.x) * sx - 1, px1 = (x1 - data.DisplayPos.x) * sx + 1;
                const float py0 = (y0 - data.DisplayPos.y) * sy - 1, py1 = (y1 - data.DisplayPos.y) * sy + 1;
                const int tx0 = std::clamp(static_cast<int>(std::floor(px0 / kTile)), 0, tilesX_ - 1);
                const int tx1 = std::clamp(static_cast<int>(std::floor(px1 / kTile)), 0, tilesX_ - 1);
                // The flip makes the lower edge, py1, give the lower row. At height 720 and scale
                // 1, a triangle from y 0 to 16 has py0 = -1 and py1 = 17: 703 / 64 gives row 10
                // and 721 / 64 row 11. The clamp holds what the margin pushes past the window.
                const int gy0 =
                    std::clamp(static_cast<int>(std::floor((static_cast<float>(height_) - py1) / kTile)), 0,
                               tilesY_ - 1);
                const int gy1 =
                    std::clamp(static_cast<int>(std::floor((static_cast<float>(height_) - py0) / kTile)), 0,
                               tilesY_ - 1);
                const std::uint64_t drawn = drawing.value();
                for (int ty = gy0; ty <= gy1; ++ty)
                    for (int tx = tx0; tx <= tx1; ++tx) {
                        const size_t t =
                            static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx);
                        covered_[t] = 1;
                        tiles[t].Add(drawn);
                    }
            }
        }
    }
    // A tile with nothing over it gets the value of an unused hasher, so one whose drawing has
    // vanished differs from the kept value and is cleared.
    tileDrawing_.resize(tiles.size());
    for (size_t t = 0; t < tiles.size(); ++t)
        tileDrawing_[t] = tiles[t].value();
    // Runs of covered tiles along each row, as rectangles of two triangles.
    quads_.clear();
    tilesCopied_ = 0;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int ty = 0; ty < tilesY_; ++ty) {
        for (int tx = 0; tx < tilesX_;) {
            if (!covered_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)]) {
                ++tx;
                continue;
            }
            // Here `end` is one past the run, unlike the inclusive ends of TileRect.
            int end = tx;
            while (
                end < tilesX_ &&
                covered_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(end)])
                ++end;
            tilesCopied_ += end - tx;
            // The far edges are cut to the window: row 11 at height 720 runs from 704 to 720, not
            // 768. Dividing by the window size below gives texture coordinates that map each pixel
            // onto itself.
            const float x0 = static_cast<float>(tx * kTile),
                        x1 = std::min(w, static_cast<float>(end * kTile));
            const float y0 = static_cast<float>(ty * kTile),
                        y1 = std::min(h, static_cast<float>((ty + 1) * kTile));
            const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
            for (const auto& c : corners) {
                quads_.push_back(c[0]);
                quads_.push_back(c[1]);
                quads_.push_back(c[0] / w);
                quads_.push_back(c[1] / h);
            }
            tx = end;
        }
    }
}

void UiComposite::StartRedraw() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedFbo_);
    picture_.Bind();
    ++redraws_;
}

void UiComposite::RedrawRect(ImDrawData& data, const TileRect& r) {
    const int x0 = r.x0 * kTile, y0 = r.y0 * kTile;
    const int x1 = std::min(width_, (r.x1 + 1) * kTile), y1 = std::min(height_, (r.y1 + 1) * kTile);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor. Without it the whole kept picture would be wiped, along with the
    // unchanged tiles that no pass draws again.
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Every command clipped to those tiles too (the renderer scissors each to its clip rectangle): in the
    // data's own units, y down from the top.
    const float sx = data.FramebufferScale.x, sy = data.FramebufferScale.y;
    // The reverse of the mapping in CoverTiles: row 11 at height 720 has y0 = 704 and y1 = 720,
    // which become 0 to 16 from the top at scale 1.
    const ImVec4 tiles(data.DisplayPos.x + static_cast<float>(x0) / sx,
                       data.DisplayPos.y + static_cast<float>(height_ - y1) / sy,
                       data.DisplayPos.x + static_cast<float>(x1) / sx,
                       data.DisplayPos.y + static_cast<float>(height_ - y0) / sy);
    size_t k = 0;
    for (int l = 0; l < data.CmdListsCount; ++l)
        for (ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) {
            // Starts from the saved clip, not the one in the command, which the previous rectangle
            // already narrowed; cutting that again would leave nothing. A command outside the
            // tiles ends up with an inverted clip, which `draw` has to skip, as ImGui's stock
            // OpenGL backend does.
            const ImVec4& own = clips_[k++];
            cmd.ClipRect.x = std::max(own.x, tiles.x);
            cmd.ClipRect.y = std::max(own.y, tiles.y);
            cmd.ClipRect.z = std::min(own.z, tiles.z);
            cmd.ClipRect.w = std::min(own.w, tiles.w);
        }
}

// The viewport is put back to the full size given to Prepare, which is the size of the caller's
// framebuffer.
void UiComposite::EndRedraw() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFbo_));
    glViewport(0, 0, width_, height_);
}

void UiComposite::Composite() {
    if (quads_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // A kept 0.5 with alpha 0.5 over a scene of 0.2 gives 0.5 + 0.2 * 0.5 = 0.6. GL_SRC_ALPHA as
    // the first factor would apply alpha twice and give 0.35.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Loc("uSize"), static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture_.texture());
    // A sampler object left on unit 0 would override the texture's own nearest filtering.
    glBindSampler(0, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(),
                 GL_STREAM_DRAW);
    // Four floats a vertex: one run of tiles is 24 floats, six vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 4));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Blending, depth test, culling and scissor are all left off; later drawing that needs them
    // must turn them on.
    glDisable(GL_BLEND);
}

}  // namespace ht::frontend
