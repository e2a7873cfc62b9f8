// Draws the car pictures shown for the chosen car: ImageCar/Car_<n>.png, 128x64, a side view facing right.
// Four body shapes (sedan, hatchback, sports, pickup) in eighteen paints; everything is supersampled, so the
// edges come out anti-aliased.
//
// usage: gen_car_images OUT_DIR

#include "raster.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace assets;

namespace {

constexpr int kW = 128, kH = 64;
constexpr double kGround = 57.5;

struct Wheel {
    Vec2 centre;
    double radius;
};

// One body shape. The outline is the whole silhouette above the wheels (roof included); the glass sits inside
// it. Points run around the shape, facing right; the outline is grown by `round` to soften its corners.
struct Shape {
    const char* name;
    std::vector<Vec2> outline;
    std::vector<Vec2> glass;
    double round;
    Wheel rear, front;
    double pillarX;  // the pillar between the side windows; 0 for none
    double beltY;    // the shoulder line under the windows
    double sillY;    // where the dark lower trim starts
    std::vector<double> doorLines;
    Vec2 headlight, taillight;
    std::vector<Vec2> extra;  // a spoiler or similar, drawn in body colour; may be empty
};

const std::vector<Shape>& Shapes() {
    // clang-format off
    static const std::vector<Shape> shapes = {
        {.name = "sedan",
         .outline = {{10, 46}, {9, 36}, {13, 32}, {34, 30}, {46, 19}, {73, 18}, {88, 29}, {110, 31}, {119, 35},
                     {119, 46}},
         .glass = {{39, 29.5}, {48.5, 21}, {71.5, 20.5}, {84.5, 29.5}},
         .round = 2.0, .rear = {{31, 47}, 10}, .front = {{98, 47}, 10},
         .pillarX = 63, .beltY = 31, .sillY = 43.5, .doorLines = {61.5, 85},
         .headlight = {116.5, 35.5}, .taillight = {10.5, 35}, .extra = {}},
        {.name = "hatchback",
         .outline = {{13, 46}, {12, 31}, {22, 19}, {66, 17}, {84, 29}, {106, 32}, {115, 36}, {115, 46}},
         .glass = {{19, 30}, {25.5, 21}, {64.5, 19.5}, {80.5, 30}},
         .round = 2.0, .rear = {{33, 47}, 10}, .front = {{93, 47}, 10},
         .pillarX = 50, .beltY = 31.5, .sillY = 43.5, .doorLines = {49, 79},
         .headlight = {112.5, 36}, .taillight = {13.5, 33}, .extra = {}},
        {.name = "sports",
         .outline = {{9, 46}, {8, 35}, {20, 32}, {44, 24.5}, {66, 23}, {90, 32}, {112, 35.5}, {121, 40},
                     {121, 46}},
         .glass = {{36, 32}, {46, 26.5}, {65, 25.5}, {82.5, 32.5}},
         .round = 1.8, .rear = {{29, 47}, 10.5}, .front = {{101, 47}, 10.5},
         .pillarX = 60, .beltY = 33.5, .sillY = 44, .doorLines = {74},
         .headlight = {117.5, 39}, .taillight = {9.5, 35.5},
         .extra = {{7, 27}, {9, 26.5}, {22, 29}, {21, 32}, {11, 32}}},  // rear wing
        {.name = "pickup",
         .outline = {{6, 45}, {6, 28}, {57, 28}, {60, 13}, {82, 13}, {93, 26}, {114, 28}, {122, 32}, {122, 45}},
         .glass = {{63, 26}, {64.5, 15.5}, {80, 15.5}, {89, 26}},
         .round = 2.0, .rear = {{28, 46}, 11}, .front = {{102, 46}, 11},
         .pillarX = 0, .beltY = 27.5, .sillY = 41, .doorLines = {59, 90},
         .headlight = {119.5, 32}, .taillight = {7, 31}, .extra = {}},
    };
    // clang-format on
    return shapes;
}

struct Paint {
    std::uint32_t rgb;
};

// Eighteen paints, spread around the colour wheel plus the usual neutrals.
const Paint kPaints[18] = {
    {0xD7262E},  // red
    {0x1F5FD1},  // blue
    {0xF2C230},  // yellow
    {0x2E9E4F},  // green
    {0xF07A1E},  // orange
    {0xEDEDED},  // white
    {0x2A2D33},  // black
    {0x7B3FC4},  // purple
    {0x20B8C8},  // cyan
    {0xE5569B},  // pink
    {0x9AA3AD},  // silver
    {0x7A1F2B},  // maroon
    {0x9BD03A},  // lime
    {0x143A73},  // navy
    {0x8A5A2E},  // brown
    {0x5C6B3A},  // olive
    {0xC9A46A},  // sand
    {0x1E8C84},  // teal
};

double Coverage(double sd, double soft) {
    return std::clamp(0.5 - sd / soft, 0.0, 1.0);
}

Color DrawWheel(Vec2 p, const Wheel& w, double spin) {
    double d = Length(p - w.centre);
    if (d > w.radius) return {0, 0, 0, 0};
    const Color tyre = Hex(0x1B1B1D);
    if (d > w.radius - 1.0) return Scale(tyre, 0.6);
    double rimR = w.radius * 0.6;
    if (d > rimR) {
        // A faint sidewall ring so the tyre does not read as a flat disc.
        if (std::abs(d - w.radius * 0.8) < 0.5) return Hex(0x2C2C30);
        return tyre;
    }
    if (d > rimR - 0.9) return Hex(0x6E7378);
    if (d < w.radius * 0.16) return Hex(0x4A4E53);
    Vec2 rel = p - w.centre;
    double a = std::atan2(rel.y, rel.x) + spin;
    const double kPi = 3.14159265358979323846;
    double sector = std::fmod(a + 8 * kPi, 2 * kPi / 5) / (2 * kPi / 5);
    // Five spokes; the gaps between them show the dark brake behind.
    if (sector > 0.3 && sector < 0.7 && d > w.radius * 0.22) return Hex(0x34373B);
    double shade = 0.85 + 0.25 * (-rel.y / rimR);  // lit from above
    return Scale(Hex(0xC4C9CE), shade);
}

Image DrawCar(const Shape& s, Paint paint, int index) {
    Image img(kW, kH);
    const Color body = Hex(paint.rgb);
    const bool light = (body.r + body.g + body.b) > 2.2;
    img.Render([&](Vec2 p) -> Color {
        Color out{0, 0, 0, 0};
        // Soft shadow under the car.
        double sh = SdEllipseApprox(p, {(s.rear.centre.x + s.front.centre.x) / 2, kGround}, {60, 3.2});
        out = Over(out, {0, 0, 0, 0.35 * Coverage(sh, 4)});

        double outline = SdPolygon(p, s.outline) - s.round;
        if (!s.extra.empty()) outline = std::min(outline, SdPolygon(p, s.extra) - 0.8);
        const Wheel* wheels[2] = {&s.rear, &s.front};
        double arch = 1e9;
        for (const Wheel* w : wheels)
            arch = std::min(arch, SdCircle(p, w->centre, w->radius + 2.2));
        bool inBody = outline < 0;
        if (inBody && arch < 0) {
            out = Over(out, Hex(0x0E0E10));  // wheel well
        } else if (inBody) {
            double edge = std::min(-outline, arch);  // distance to the nearest edge, arches included
            double bottom = s.sillY;
            // Paint: lighter on the shoulder, darker toward the sill.
            double t = std::clamp((p.y - 14) / (bottom - 14), 0.0, 1.0);
            Color c = Scale(body, 1.18 - 0.38 * t);
            if (std::abs(p.y - (s.beltY + 1.5)) < 0.6) c = Scale(body, 1.35);   // shoulder highlight
            if (p.y > s.sillY) c = Mix(Scale(body, 0.55), Hex(0x202226), 0.6);  // lower trim
            for (double dx : s.doorLines)
                if (std::abs(p.x - dx) < 0.45 && p.y > s.beltY && p.y < s.sillY) c = Scale(body, 0.6);
            for (double dx : s.doorLines)
                if (std::abs(p.y - (s.beltY + 4)) < 0.7 && p.x > dx + 3 && p.x < dx + 7)
                    c = Scale(body, light ? 0.7 : 0.55);  // door handle
            double glass = SdPolygon(p, s.glass) - 0.6;
            if (glass < 0) {
                double g = std::clamp((p.y - s.glass[1].y) / (s.glass[0].y - s.glass[1].y), 0.0, 1.0);
                c = Mix(Hex(0x9DB8CC), Hex(0x2B3C4E), g);
                double streak = p.x + (p.y - s.glass[1].y) * 0.9;  // a slanted reflection
                if (std::fmod(streak + index * 3.0, 40.0) < 5) c = Mix(c, Hex(0xE6F0F6), 0.35);
                if (s.pillarX > 0 && std::abs(p.x - s.pillarX) < 1.6)
                    c = Mix(Scale(body, 0.7), Hex(0x15171A), 0.5);
                if (glass > -0.9) c = Mix(c, Hex(0x15171A), 0.6);  // window seal
            }
            if (SdRoundBox(p, s.headlight, {2.6, 1.8}, 1.0) < 0) c = Hex(0xFFF4C8);
            if (SdRoundBox(p, s.taillight, {1.6, 2.0}, 0.8) < 0) c = Hex(0xE0201C);
            if (edge < 0.9) c = Mix(c, Hex(0x0C0C0E), 0.55);  // dark rim round the body
            out = Over(out, c);
        }
        for (const Wheel* w : wheels) {
            Color wc = DrawWheel(p, *w, 0.3 * index + (w == &s.front ? 1.1 : 0));
            out = Over(out, wc);
        }
        return out;
    });
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const auto& shapes = Shapes();
    for (int i = 0; i < 18; ++i) {
        const Shape& s = shapes[i % shapes.size()];
        std::string file = (out / ("Car_" + std::to_string(i) + ".png")).string();
        if (!DrawCar(s, kPaints[i], i).WritePng(file)) return 1;
    }
    std::printf("wrote 18 car pictures to %s\n", out.string().c_str());
    return 0;
}
