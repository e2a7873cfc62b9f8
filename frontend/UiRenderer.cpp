/*
 * Paints the nodes of a UiLayout in list order, so later nodes cover earlier ones. For each node
 * Draw adjusts the mapping and colour for press, hover and disabled state, then emits the image,
 * the shine over it and the text on top. DrawImage narrows the rectangle by aspect and fill, and
 * sends upright rectangles to ImGui's image calls and everything else to FillConvex. NoteTextNeeds
 * walks the same nodes to announce text sizes without drawing.
 */
#include "frontend/UiRenderer.h"
#include "frontend/UiShine.h"

#include "frontend/UiText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ht::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 ToImColor(Color c) {
    // Clamps first, then rounds to nearest: 0.5 becomes 128, and 1.2 becomes 255.
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

ImTextureID Tex(GLuint id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id));
}

// Everything a node's drawing needs to map local points to the window.
struct Mapping {
    // Borrowed from the layout, which must outlive the mapping.
    const CanvasFrame* frame;
    Affine2 toCanvas;
    ImVec2 Map(Vec2 local) const {
        Vec2 w = frame->ToWindow(toCanvas.Apply(local));
        return {w.x, w.y};
    }
    // Mirrored or half-turned maps fail this test too: the diagonal must be positive for the
    // mapped top left corner to stay the top left one.
    bool axisAligned() const {
        return std::abs(toCanvas.m[0][1]) < 1e-6f && std::abs(toCanvas.m[1][0]) < 1e-6f &&
               toCanvas.m[0][0] > 0 && toCanvas.m[1][1] > 0;
    }
};

// A convex polygon given in local coordinates, textured by where each point falls in `uvRect`.
void FillConvex(ImDrawList* list, const Mapping& map, const std::vector<Vec2>& pts, const Rect& uvRect,
                GLuint tex, ImU32 col) {
    if (pts.size() < 3) return;
    list->PushTextureID(Tex(tex));
    const int n = static_cast<int>(pts.size());
    // A fan of n points has n - 2 triangles, so a rectangle reserves 6 indices and 4 vertices. The
    // writes below must match these counts exactly.
    list->PrimReserve((n - 2) * 3, n);
    // Read after PrimReserve, which may restart the vertex numbering, and before PrimWriteVtx,
    // which advances it.
    ImDrawIdx base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    Vec2 size = glm::max(uvRect.size(), Vec2(1e-6f));
    for (const Vec2& p : pts) {
        Vec2 uv = (p - uvRect.min) / size;
        // Sprites are stored top row first; local y grows upwards.
        list->PrimWriteVtx(map.Map(p), ImVec2(uv.x, 1 - uv.y), col);
    }
    // Every triangle shares point 0. This also works for a radial fill beyond half a turn, which
    // is not convex, because its first point is the centre and sees the whole outline.
    for (int i = 1; i + 1 < n; ++i) {
        list->PrimWriteIdx(base);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    list->PopTextureID();
}

// The centre and points of the rectangle's outline swept clockwise (on screen) from the bottom, over
// `amount` of a turn.
std::vector<Vec2> RadialFan(const Rect& r, float amount) {
    const Vec2 c = r.center();
    const Vec2 h = r.size() * 0.5f;
    // Sweep parameter s: 0 points down, then left, up and right (clockwise with y up).
    auto direction = [](float s) { return Vec2(-std::sin(s), -std::cos(s)); };
    auto boundary = [&](float s) {
        // Follows the ray from the centre to whichever side it meets first. The huge value stands
        // for a side the ray runs parallel to. With half sizes 50 and 20, pointing left gives 50.
        Vec2 d = direction(s);
        float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float end = std::clamp(amount, 0.f, 1.f) * 2 * kPi;
    std::vector<float> sweep;
    const int steps = 48;
    for (int i = 0; i <= steps; ++i)
        sweep.push_back(end * static_cast<float>(i) / steps);
    // The corners themselves, so the fan does not cut them off.
    const Vec2 corners[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    for (const Vec2& k : corners) {
        // Inverts direction() to get the sweep angle of a corner, moved into 0 to a full turn. In
        // a square the corners lie at 45, 135, 225 and 315 degrees, so a quarter fill adds only
        // the lower left one.
        float s = std::fmod(std::atan2(-k.x, -k.y) + 2 * kPi, 2 * kPi);
        if (s < end) sweep.push_back(s);
    }
    // The corners were appended after the even steps; the outline must run in sweep order or the
    // triangles would overlap.
    std::sort(sweep.begin(), sweep.end());
    std::vector<Vec2> pts{c};
    for (float s : sweep)
        pts.push_back(boundary(s));
    return pts;
}

// A plain panel with rounded corners, from `a` (top left) to `b`: three bands and four corner pictures, all
// of them rectangles, none overlapping.
void DrawRoundedPanel(ImDrawList* list, ImVec2 a, ImVec2 b, float r, TextureCache& textures, ImU32 col) {
    // The bands sample a single point of the white texture. Keeping the pieces apart matters for
    // translucent colours, which would look denser wherever two pieces overlapped.
    const ImTextureID white = Tex(textures.white());
    const ImTextureID corner = Tex(textures.corner(static_cast<int>(std::ceil(r))));
    const ImVec2 uv(0.5f, 0.5f);
    list->AddImage(white, {a.x + r, a.y}, {b.x - r, a.y + r}, uv, uv, col);
    // Absent when the radius is half the height, as the top and bottom bands then already meet.
    // The caller limits r to half the shorter side.
    if (b.y - a.y > 2 * r) list->AddImage(white, {a.x, a.y + r}, {b.x, b.y - r}, uv, uv, col);
    list->AddImage(white, {a.x + r, b.y - r}, {b.x - r, b.y}, uv, uv, col);
    // The corner picture is the top-left one; the others flip it.
    list->AddImage(corner, a, {a.x + r, a.y + r}, {0, 0}, {1, 1}, col);
    list->AddImage(corner, {b.x - r, a.y}, {b.x, a.y + r}, {1, 0}, {0, 1}, col);
    list->AddImage(corner, {a.x, b.y - r}, {a.x + r, b.y}, {0, 1}, {1, 0}, col);
    list->AddImage(corner, {b.x - r, b.y - r}, b, {1, 1}, {0, 0}, col);
}

void DrawImage(ImDrawList* list, const UiNode& node, const Mapping& map, const Image& img, Color color,
               float extraRotation, TextureCache& textures, long long frame) {
    if (color.a <= 0.001f) return;
    Rect r = node.local;
    if (img.preserveAspect && img.sprite && img.sprite->width > 0 && img.sprite->height > 0) {
        // Fits the largest rectangle of the sprite's shape, centred. A 200x100 sprite in a 300x300
        // node is drawn at 300x150.
        float aspect = static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
        Vec2 s = r.size();
        Vec2 fit = s.x / s.y > aspect ? Vec2(s.y * aspect, s.y) : Vec2(s.x, s.x / aspect);
        Vec2 c = r.center();
        r = {c - fit * 0.5f, c + fit * 0.5f};
    }
    GLuint tex = textures.Get(img.sprite, frame);
    ImU32 col = ToImColor(color);

    Mapping m = map;
    if (extraRotation != 0) {
        float cs = std::cos(extraRotation), sn = std::sin(extraRotation);
        Vec2 c = r.center();
        // The offset c - R * c keeps the centre in place. Multiplied on the right, the turn
        // happens in local space before the node's own map.
        Affine2 rot{glm::mat2(cs, sn, -sn, cs), c - glm::mat2(cs, sn, -sn, cs) * c};
        m.toCanvas = map.toCanvas * rot;
    }

    // Remembers the uncut rectangle, so that a partial fill reveals part of the picture instead of
    // squeezing all of it into the smaller area.
    Rect uvRect = r;
    bool filled = img.type == Image::ImageType::Filled;
    float amount = std::clamp(img.fillAmount, 0.f, 1.f);
    if (filled && amount <= 0) return;
    // A full radial fill needs no fan and continues as an ordinary rectangle, which also lets it
    // have rounded corners.
    if (filled && img.fillMethod == Image::FillMethod::Radial360 && amount < 1) {
        FillConvex(list, m, RadialFan(r, amount), uvRect, tex, col);
        return;
    }
    if (filled && img.fillMethod == Image::FillMethod::Horizontal) r.max.x = r.min.x + r.size().x * amount;
    if (filled && img.fillMethod == Image::FillMethod::Vertical) r.max.y = r.min.y + r.size().y * amount;

    if (m.axisAligned()) {
        ImVec2 a = m.Map({r.min.x, r.max.y});  // top left on screen
        ImVec2 b = m.Map({r.max.x, r.min.y});  // bottom right
        Vec2 s = uvRect.size();
        // Texture v runs downwards. A vertical fill of 0.25 gives v from 0.75 to 1, the bottom
        // quarter of the sprite.
        ImVec2 uv0((r.min.x - uvRect.min.x) / s.x, 1 - (r.max.y - uvRect.min.y) / s.y);
        ImVec2 uv1((r.max.x - uvRect.min.x) / s.x, 1 - (r.min.y - uvRect.min.y) / s.y);
        // Converts the radius from local units to window units: 10 at a frame scale of 1.5 and a
        // node scale of 0.95 is 14.25. It is then held to half of each side so that opposite
        // corners cannot cross.
        float rounding = img.cornerRadius * map.frame->scale * m.toCanvas.m[0][0];
        rounding = std::min({rounding, (b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f});
        // The panel route suits only the plain white texture, since its bands stretch one texel.
        // Sprites and radii above the limit use ImGui's own rounding, and half a unit or less is
        // drawn square.
        if (rounding > 0.5f && tex == textures.white() && rounding <= TextureCache::kMaxCornerRadius) {
            DrawRoundedPanel(list, a, b, rounding, textures, col);
        } else if (rounding > 0.5f) {
            list->AddImageRounded(Tex(tex), a, b, uv0, uv1, col, rounding);
        } else {
            list->AddImage(Tex(tex), a, b, uv0, uv1, col);
        }
        return;
    }
    // The corners go around the outline from the lower left, as the fan needs. cornerRadius has no
    // effect on this route.
    FillConvex(list, m, {r.min, {r.min.x, r.max.y}, r.max, {r.max.x, r.min.y}}, uvRect, tex, col);
}

}  // namespace

void UiRenderer::Draw(ImDrawList* list, const UiLayout& layout, const UiFeedback& feedback,
                      TextureCache& textures, const Fonts& fonts, long long frame) {
    const UiNode* pressedNode = feedback.pressed ? layout.Find(feedback.pressed) : nullptr;
    const Transform* pressedT = pressedNode ? &pressedNode->object->transform() : nullptr;
    Vec2 pressCenter = pressedNode ? pressedNode->toCanvas.Apply(pressedNode->local.center()) : Vec2(0.f);

    for (const UiNode& node : layout.nodes()) {
        GameObject& obj = *node.object;
        Mapping map{&layout.frameOf(node), node.toCanvas};
        // A held button and everything on it shrink towards the button's centre.
        if (pressedT && (&obj.transform() == pressedT || obj.transform().IsChildOf(*pressedT))) {
            float s = tints_.pressedScale;
            // Scales about the press centre in canvas units, so the whole subtree shrinks towards
            // one point. At 0.95 with the centre at 100, a point at 200 moves to 195.
            Affine2 shrink{glm::mat2(s), pressCenter * (1 - s)};
            map.toCanvas = shrink * node.toCanvas;
        }
        if (auto* img = obj.GetComponent<Image>(); img && img->enabled()) {
            Color c = img->color;
            if (auto* btn = obj.GetComponent<Button>(); btn && btn->enabled()) {
                // Disabled wins over pressed, and pressed over hovered. No button shows hover
                // while another is held. k darkens only the colour channels; alpha changes only
                // for disabled buttons.
                float k = 1;
                if (!btn->interactable) {
                    k = tints_.disabled;
                    c.a *= tints_.disabledAlpha;
                } else if (feedback.pressed == node.id) {
                    k = tints_.pressed;
                } else if (feedback.hovered == node.id && !feedback.pressed) {
                    k = tints_.hovered;
                }
                c = Color(c.r * k, c.g * k, c.b * k, c.a);
            }
            if (auto* hold = obj.GetComponent<HoldButton>(); hold && hold->pressed)
                c = Color(c.r * tints_.pressed, c.g * tints_.pressed, c.b * tints_.pressed, c.a);
            float turn = 0;
            // Canvas y points up, where positive angles turn left, so the sign is flipped to make
            // a positive value turn the wheel right.
            if (auto* wheel = obj.GetComponent<SteeringWheel>())
                turn = -glm::radians(wheel->value * wheel->maxAngle);
            DrawImage(list, node, map, *img, c, turn, textures, frame);
            // Gets the mapping with the press shrink but without the wheel's turn.
            DrawShine(list, node, *map.frame, map.toCanvas);
        }
        if (auto* text = obj.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            Vec2 a = map.frame->ToWindow(map.toCanvas.Apply({node.local.min.x, node.local.max.y}));
            Vec2 b = map.frame->ToWindow(map.toCanvas.Apply({node.local.max.x, node.local.min.y}));
            // The determinant is the area scale, so its root is one size factor even for uneven
            // scaling: 2 by 0.5 gives 1. Nodes scaled to almost nothing skip their text.
            float nodeScale = std::sqrt(std::abs(glm::determinant(map.toCanvas.m)));
            if (nodeScale < 1e-3f) continue;
            TextStyle style{text->color, text->fontSize, text->bold, text->alignment, text->outline};
            // Rotation or mirroring can swap the two mapped corners, so the box is put back in
            // order.
            DrawUiText(list, fonts, text->text, style, ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)),
                       ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)), map.frame->scale * nodeScale, 1,
                       &textCache_);
        }
    }
}

void UiRenderer::NoteTextNeeds(const UiLayout& layout, const Fonts& fonts) const {
    for (const UiNode& node : layout.nodes()) {
        const auto* text = node.object->GetComponent<Text>();
        if (!text) continue;
        // Style and scale must be computed as in Draw, or the fonts would be asked for other sizes
        // than those drawn. Disabled texts are included, and the press shrink is not considered.
        const float nodeScale = std::sqrt(std::abs(glm::determinant(node.toCanvas.m)));
        if (nodeScale < 1e-3f) continue;
        TextStyle style{text->color, text->fontSize, text->bold, text->alignment, text->outline};
        NoteUiTextNeeds(fonts, text->text, style, layout.frameOf(node).scale * nodeScale);
    }
}

}  // namespace ht::frontend
