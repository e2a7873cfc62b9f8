/*
 * Turns tagged text into positioned words and draws them. ParseRichText cuts the text into styled
 * runs; DrawText splits those into words, spaces and newlines, measures them, wraps them into
 * lines, aligns the lines and places each word on whole pixels. The result goes straight to the
 * draw list or through the cache, under a key built from the same placed words. Words are passed
 * along as pointers into the runs' strings, so the runs must stay alive and unchanged until
 * drawing ends. NoteUiTextNeeds repeats the parsing and size arithmetic without the layout, so the
 * two must stay in step.
 */
#include "frontend/UiText.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace ht::frontend {

namespace {

// The outline's opacity follows the text's, so a half-transparent text gets a 0.425 outline and
// both fade together.
Color OutlineColor(Color text) {
    return {0.03f, 0.03f, 0.06f, 0.85f * text.a};
}

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. The clamp
// comes first, so an out-of-range channel cannot spill into its neighbour when packed.
ImU32 ToImColor(Color c, float alpha) {
    auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

// Accepts a hex or named colour, with or without double quotes; nullopt tells ParseRichText to
// leave the tag in the text.
std::optional<Color> ParseColor(std::string_view v) {
    // The size test keeps a lone quote, which is both front and back, from being stripped as a
    // pair.
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (v.starts_with("#")) {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        unsigned value = 0;
        auto res = std::from_chars(v.data(), v.data() + v.size(), value, 16);
        // Parsing must consume every digit, otherwise "#12345g" would pass as a shorter number.
        if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return std::nullopt;
        // Six digits carry no alpha, so they move up a byte and get full opacity: ff8000 becomes
        // ff8000ff, read below as 255, 128, 0, 255.
        if (v.size() == 6) value = (value << 8) | 0xffu;
        return Color::FromBytes(static_cast<int>((value >> 24) & 0xff),
                                static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
                                static_cast<int>(value & 0xff));
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {{"white", Color::White()},       {"black", Color::Black()},
                                  {"red", Color::Red()},           {"green", {0, 0.5f, 0, 1}},
                                  {"lime", Color::Green()},        {"blue", {0, 0, 1, 1}},
                                  {"yellow", {1, 1, 0, 1}},        {"orange", {1, 0.65f, 0, 1}},
                                  {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
                                  {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
                                  {"purple", {0.5f, 0, 0.5f, 1}},  {"brown", {0.65f, 0.16f, 0.16f, 1}}};
    // Names match exactly, so "Red" is not found.
    for (const auto& n : names)
        if (v == n.name) return n.c;
    return std::nullopt;
}

// A stretch of one run that is a word, a group of blanks or a single newline. The pointers reach
// into the run's text and do not own it.
struct Piece {
    const char* begin;
    const char* end;
    const TextRun* run;
    ImFont* font;
    float px;     // window pixels
    float width;  // window pixels
    bool space;
    bool newline;
};

// A newline piece belongs to the line it ends, and adds neither width nor height to it.
struct Line {
    size_t first = 0, last = 0;  // pieces [first, last)
    float width = 0, height = 0;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color color, bool bold, float fontSize) {
    std::vector<TextRun> runs;
    // Colours and sizes are stacks, so nested tags return to the enclosing value. The bottom entry
    // is the caller's style and is never popped, which keeps back() valid after surplus closing
    // tags.
    std::vector<Color> colors{color};
    std::vector<float> sizes{fontSize};
    int boldDepth = bold ? 1 : 0;
    std::string current;
    // Must run before any style change, so that the letters gathered so far keep the style they
    // were written under. Tags with nothing between them produce no run.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colors.back(), boldDepth > 0, sizes.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // Without a closing bracket the '<' is ordinary text.
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b") {
                    flush();
                    // The floor is the caller's own weight: a stray closing tag cannot make a bold
                    // style regular.
                    boldDepth = std::max(bold ? 1 : 0, boldDepth - 1);
                } else if (tag == "i" || tag == "/i") {
                    // Italics are drawn upright: the bundled faces have no oblique.
                } else if (tag.starts_with("color=")) {
                    auto c = ParseColor(tag.substr(6));
                    if (c) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.starts_with("size=")) {
                    std::string_view v = tag.substr(5);
                    float s = 0;
                    auto res = std::from_chars(v.data(), v.data() + v.size(), s);
                    // Zero and negative sizes are refused, and the tag then shows as text.
                    if (res.ec == std::errc() && s > 0) {
                        flush();
                        sizes.push_back(s);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the '<' of an unknown tag is copied before scanning resumes, so a real tag further
        // on is still found: in "a < <b>c" the first '<' is kept as text and <b> still takes
        // effect.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

namespace {

// DrawUiText; `fitting`: a word wider than the box may still shrink the text.
void DrawText(ImDrawList* list, const Fonts& fonts, std::string_view text, const TextStyle& style,
              ImVec2 rectMin, ImVec2 rectMax, float scale, float alpha, TextCache* cache, bool fitting) {
    if (text.empty() || scale <= 0) return;
    std::vector<TextRun> runs =
        ParseRichText(text, style.color, style.bold, static_cast<float>(std::max(style.fontSize, 1)));

    // Words, spaces and line breaks, each measured in its run's font.
    std::vector<Piece> pieces;
    // Each run may have its own size and weight, so font and pixel size are chosen per run. A word
    // whose letters fall in two runs becomes two pieces, and a line may break between them.
    for (const TextRun& run : runs) {
        fonts.NoteText(run.text);
        float px = Fonts::PixelSizeForFontSize(run.fontSize) * scale;
        ImFont* font = fonts.Pick(px, run.bold);
        const char* p = run.text.data();
        const char* end = p + run.text.size();
        while (p < end) {
            const char* q = p;
            bool newline = *p == '\n';
            bool space = *p == ' ' || *p == '\t';
            if (newline) {
                ++q;
            } else if (space) {
                while (q < end && (*q == ' ' || *q == '\t'))
                    ++q;
            } else {
                while (q < end && *q != ' ' && *q != '\t' && *q != '\n')
                    ++q;
            }
            // FLT_MAX and 0 switch off ImGui's own limit and wrapping; the wrapping is done below
            // from these widths.
            float w = newline ? 0 : font->CalcTextSizeA(px, FLT_MAX, 0, p, q).x;
            pieces.push_back({p, q, &run, font, px, w, space, newline});
            p = q;
        }
    }

    // The minimum of 1 keeps the shrink factor below positive even for an empty or inverted
    // rectangle.
    const float maxWidth = std::max(1.f, rectMax.x - rectMin.x);
    // A word wider than its box would run out of it (a clock's "UNLIMITED"): the whole text is drawn
    // smaller until its widest word fits, as a sign painter would letter it.
    float widest = 0;
    for (const Piece& pc : pieces)
        if (!pc.space && !pc.newline) widest = std::max(widest, pc.width);
    // The half pixel absorbs rounding in the measurements. A 200-pixel word in a 100-pixel box
    // multiplies the scale by 0.485, the 0.97 leaving a little slack. Passing false limits this to
    // one retry; a word still too wide then simply overflows.
    if (widest > maxWidth + 0.5f && fitting) {
        DrawText(list, fonts, text, style, rectMin, rectMax, scale * maxWidth / widest * 0.97f, alpha, cache,
                 false);
        return;
    }
    std::vector<Line> lines;
    Line line;
    // Closes the current line before piece `at` and starts the next one there. The trailing sum
    // restarts at each word, so widths 40, 10 (space), 30, 10 (space) total 90 but count as 80.
    auto endLine = [&](size_t at) {
        line.last = at;
        // Trailing spaces do not count towards the width used for alignment.
        float w = 0;
        float trailing = 0;
        for (size_t k = line.first; k < line.last; ++k) {
            if (pieces[k].newline) continue;
            w += pieces[k].width;
            trailing = pieces[k].space ? trailing + pieces[k].width : 0;
        }
        line.width = w - trailing;
        // A blank line has no piece to give it a height, so it takes the height of the style's
        // base size.
        if (line.height == 0)
            line.height = Fonts::PixelSizeForFontSize(static_cast<float>(style.fontSize)) * scale;
        lines.push_back(line);
        line = Line{};
        line.first = at;
    };
    float x = 0;
    // Greedy wrapping: x is the width used so far on the open line, and the tallest piece sets the
    // line's height.
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Piece& pc = pieces[k];
        if (pc.newline) {
            endLine(k + 1);
            x = 0;
            continue;
        }
        // With 100 pixels available and 80 used, a 30-pixel word moves to the next line. Requiring
        // x > 0 lets an oversized word stay first on its line instead of leaving an empty line
        // above it.
        if (!pc.space && x > 0 && x + pc.width > maxWidth + 0.5f) {
            endLine(k);
            x = 0;
        }
        if (pc.space && x == 0 && k > line.first) continue;  // no leading space after a wrap
        x += pc.width;
        line.height = std::max(line.height, pc.px);
    }
    // A final newline has already closed its line, so "A\n" gives one line, not two. Text made
    // only of tags has no pieces and still gets one empty line.
    if (line.first < pieces.size() || lines.empty()) endLine(pieces.size());

    float total = 0;
    for (const Line& l : lines)
        total += l.height;
    // The alignment value counts across rows of three: 5 gives column 2 and row 1, which is right
    // and middle.
    const int a = static_cast<int>(style.alignment);
    const int col = a % 3, row = a / 3;  // 0 upper/left, 1 middle/center, 2 lower/right
    // Text taller than the rectangle spills evenly when centred: 120 pixels in a box from 0 to 100
    // start at -10.
    float y = row == 0 ? rectMin.y : row == 1 ? (rectMin.y + rectMax.y - total) * 0.5f : rectMax.y - total;

    struct Glyphs {
        ImFont* font;
        float px;
        ImVec2 pos;
        const char* begin;
        const char* end;
        Color color;
    };
    std::vector<Glyphs> draws;
    for (const Line& l : lines) {
        float lx = col == 0   ? rectMin.x
                   : col == 1 ? (rectMin.x + rectMax.x - l.width) * 0.5f
                              : rectMax.x - l.width;
        bool leading = true;
        for (size_t k = l.first; k < l.last; ++k) {
            const Piece& pc = pieces[k];
            if (pc.newline) continue;
            // Blanks before a line's first word take no room, except at the very start of the
            // text, where they indent it.
            if (pc.space && leading && k != 0) continue;
            leading = false;
            if (!pc.space) {
                // Runs of different sizes share a baseline at the bottom of the line.
                ImVec2 pos(std::round(lx), std::round(y + l.height - pc.px));
                draws.push_back({pc.font, pc.px, pos, pc.begin, pc.end, pc.run->color});
            }
            lx += pc.width;
        }
        y += l.height;
    }
    // Blanks alone leave nothing to draw, and front() below needs at least one entry.
    if (draws.empty()) return;
    // The outline's thickness grows with the base size, not with each run's: 22 pixels give 1, 44
    // give 2. It is zero without an outline, which also keeps outlined and plain texts apart in
    // the cache key.
    const float d =
        style.outline
            ? std::max(1.f, std::round(Fonts::PixelSizeForFontSize(static_cast<float>(style.fontSize)) *
                                       scale / 22.f))
            : 0.f;
    // Glyph positions are whole pixels, so the text drawn relative to its first glyph looks the same
    // wherever it lands.
    const ImVec2 anchor = draws.front().pos;
    // Places every word relative to the anchor plus the given offset, so the same code can draw at
    // the text's window position or elsewhere on another list.
    auto emit = [&](ImDrawList* out, ImVec2 offset) {
        auto at = [&](const Glyphs& g, float dx, float dy) {
            return ImVec2(g.pos.x - anchor.x + offset.x + dx, g.pos.y - anchor.y + offset.y + dy);
        };
        if (style.outline) {
            // Eight copies make a closed outline that reads over kerbs and bright sky alike; texts are drawn
            // once into the cache, so the copies cost nothing per frame there.
            const ImVec2 offsets[8] = {{-d, -d}, {d, -d}, {-d, d}, {d, d}, {-d, 0}, {d, 0}, {0, -d}, {0, d}};
            // All outlines go down before any letter is filled in; otherwise a word's outline
            // could cover the edge of its neighbour.
            for (const Glyphs& g : draws) {
                ImU32 dark = ToImColor(OutlineColor(g.color), alpha);
                for (const ImVec2& o : offsets)
                    out->AddText(g.font, g.px, at(g, o.x, o.y), dark, g.begin, g.end);
            }
        }
        for (const Glyphs& g : draws)
            out->AddText(g.font, g.px, at(g, 0, 0), ToImColor(g.color, alpha), g.begin, g.end);
    };
    if (!cache) {
        // Passing the anchor as the offset cancels the subtraction and gives the window positions
        // back.
        emit(list, anchor);
        return;
    }
    // Everything the picture depends on: each glyph run's font, size, place, colour and text.
    std::string key;
    // Appends the raw bytes of a value, so it suits only plain types without padding, such as the
    // numbers and pointers passed here.
    auto put = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
    put(d);
    for (const Glyphs& g : draws) {
        put(g.font);
        put(g.px);
        // Positions relative to the anchor let a text that merely moves keep its key.
        put(g.pos.x - anchor.x);
        put(g.pos.y - anchor.y);
        // Alpha is already mixed into the colour bytes, so a fading text gets a new key whenever a
        // byte changes.
        put(ToImColor(g.color, alpha));
        put(ToImColor(OutlineColor(g.color), alpha));
        // The length goes in front of the letters to mark where each word ends, so different
        // splits of the same bytes give different keys.
        put(static_cast<std::uint32_t>(g.end - g.begin));
        key.append(g.begin, g.end);
    }
    cache->Draw(list, key, anchor, emit);
}

}  // namespace

// Starts the layout with its one shrinking pass still available.
void DrawUiText(ImDrawList* list, const Fonts& fonts, std::string_view text, const TextStyle& style,
                ImVec2 rectMin, ImVec2 rectMax, float scale, float alpha, TextCache* cache) {
    DrawText(list, fonts, text, style, rectMin, rectMax, scale, alpha, cache, true);
}

void NoteUiTextNeeds(const Fonts& fonts, std::string_view text, const TextStyle& style, float scale) {
    if (scale <= 0) return;
    // The same minimum and scaling as in DrawText, so the sizes asked for here are the ones drawn
    // later.
    const float size = static_cast<float>(std::max(style.fontSize, 1));
    // Empty text yields no runs, so the base size and weight are asked for directly.
    if (text.empty()) {
        fonts.Pick(Fonts::PixelSizeForFontSize(size) * scale, style.bold);
        return;
    }
    for (const TextRun& run : ParseRichText(text, style.color, style.bold, size)) {
        fonts.NoteText(run.text);
        fonts.Pick(Fonts::PixelSizeForFontSize(run.fontSize) * scale, run.bold);
    }
}

}  // namespace ht::frontend
