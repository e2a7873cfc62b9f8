// Draws the 64x64 flag icons used for the player and the online opponents: Flags/<code>_64.png.
// Each flag is a function from a point on the cloth to a colour; the cloth sits centred in the icon at
// 64x44 with rounded, transparent corners and a one-pixel darker rim.
//
// usage: gen_flags OUT_DIR

#include "raster.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace assets;

namespace {

constexpr int kSize = 64;
constexpr double kClothTop = 10, kClothHeight = 44;
constexpr double kW = kSize / kClothHeight;  // cloth width in cloth-height units
constexpr double kPi = 3.14159265358979323846;

// A point on the cloth: x in [0, kW], y in [0, 1] (both in cloth-height units, so circles stay round), and
// u = x / kW in [0, 1] for proportions along the length.
struct P {
    double x, y, u;
    Vec2 v() const { return {x, y}; }
};

Vec2 At(double u, double y) {
    return {u * kW, y};
}

Color Stripes(double t, const std::vector<Color>& colors, const std::vector<double>& weights = {}) {
    double total = 0;
    for (std::size_t i = 0; i < colors.size(); ++i)
        total += weights.empty() ? 1 : weights[i];
    double acc = 0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        acc += (weights.empty() ? 1 : weights[i]) / total;
        if (t < acc) return colors[i];
    }
    return colors.back();
}

bool InBand(double t, double a, double b) {
    return t >= a && t < b;
}

// Nordic cross given as fractions of length (u0..u1 for the upright) and of height (y0..y1 for the bar).
bool InCross(const P& p, double u0, double u1, double y0, double y1) {
    return InBand(p.u, u0, u1) || InBand(p.y, y0, y1);
}

bool InStar(Vec2 p, Vec2 c, double r, double angle = -kPi / 2) {
    return SdPolygon(p, StarPoints(c, r, FiveStarInner(r), 5, angle)) < 0;
}

// A shield: a rectangle whose lower part closes in a round point.
double SdShield(Vec2 p, Vec2 topCentre, double halfW, double h) {
    Vec2 boxC{topCentre.x, topCentre.y + h * 0.3};
    double box = SdBox(p, boxC, {halfW, h * 0.3});
    double bottom = SdCircle(p, {topCentre.x, topCentre.y + h - halfW * 1.15}, halfW * 1.15);
    double lower = std::max(bottom, -(p.y - (topCentre.y + h * 0.3)));
    return std::min(box, lower);
}

using Flag = Color (*)(const P&);

const Color kWhite = Hex(0xFFFFFF);
const Color kBlack = Hex(0x1A1A1A);

Color FlagZa(const P& p) {
    const Color red = Hex(0xE03C31), blue = Hex(0x001489), green = Hex(0x007749), gold = Hex(0xFFB81C);
    const double xc = 0.5;  // where the arms of the Y meet
    Vec2 q = p.v();
    double d = std::min({SdSegment(q, {0, 0}, {xc, 0.5}), SdSegment(q, {0, 1}, {xc, 0.5}),
                         SdSegment(q, {xc, 0.5}, {kW + 1, 0.5})});
    double armHalf = 0.1, fimbria = 0.067;
    double xLine = p.y < 0.5 ? xc * p.y / 0.5 : xc * (1 - p.y) / 0.5;
    bool hoistTriangle = p.x < xLine;
    if (d < armHalf) return green;
    if (hoistTriangle) return d < armHalf + fimbria ? gold : kBlack;
    if (d < armHalf + fimbria) return kWhite;
    return p.y < 0.5 ? red : blue;
}

Color FlagSa(const P& p) {
    const Color green = Hex(0x006C35);
    // A line of script: a wavy stroke with upright strokes rising from it.
    if (InBand(p.u, 0.2, 0.8)) {
        double wave = 0.43 + 0.03 * std::sin(p.u * 38) + 0.015 * std::sin(p.u * 97);
        if (std::abs(p.y - wave) < 0.03) return kWhite;
        // Upright strokes of uneven height, and dots above the line.
        int slot = static_cast<int>(p.u * 100 / 7.0);
        double tick = std::fmod(p.u * 100, 7.0);
        const double heights[5] = {0.18, 0.08, 0.14, 0.05, 0.11};
        if (tick < 1.3 && slot % 3 != 2 && InBand(p.y, wave - heights[slot % 5], wave)) return kWhite;
        if (slot % 3 == 2 && SdCircle(p.v(), {(slot * 7.0 + 3.5) / 100 * kW, wave - 0.1}, 0.025) < 0)
            return kWhite;
    }
    // The sword: blade, tip towards the hoist, hilt at the fly end.
    if (InBand(p.u, 0.25, 0.74) && std::abs(p.y - 0.66) < 0.022) return kWhite;
    if (SdPolygon(p.v(), {At(0.18, 0.66), At(0.26, 0.632), At(0.26, 0.688)}) < 0) return kWhite;
    if (InBand(p.u, 0.72, 0.745) && InBand(p.y, 0.6, 0.72)) return kWhite;
    if (InBand(p.u, 0.745, 0.8) && std::abs(p.y - 0.66) < 0.03) return kWhite;
    return green;
}

Color FlagUs(const P& p) {
    const Color red = Hex(0xB22234), blue = Hex(0x3C3B6E);
    if (p.u < 0.42 && p.y < 7.0 / 13) {
        // A grid of stars, shrunk to dots at this size.
        double cw = 0.42 * kW / 6, ch = (7.0 / 13) / 5;
        int col = static_cast<int>(p.x / cw), row = static_cast<int>(p.y / ch);
        Vec2 c{(col + 0.5) * cw, (row + 0.5) * ch};
        if ((col + row) % 2 == 0 && SdCircle(p.v(), c, 0.028) < 0) return kWhite;
        return blue;
    }
    return static_cast<int>(p.y * 13) % 2 == 0 ? red : kWhite;
}

Color FlagBy(const P& p) {
    const Color red = Hex(0xC8313E), green = Hex(0x4AA657);
    if (p.u < 0.12) {
        // Ornament strip: red lozenges on white.
        double period = 1.0 / 5;
        double cy = (std::floor(p.y / period) + 0.5) * period;
        double cx = 0.06 * kW;
        double dd = std::abs(p.x - cx) / 0.055 + std::abs(p.y - cy) / (period * 0.45);
        if (dd < 1 && dd > 0.55) return red;
        if (dd < 0.3) return red;
        return kWhite;
    }
    return p.y < 2.0 / 3 ? red : green;
}

Color FlagBj(const P& p) {
    if (p.u < 0.4) return Hex(0x008751);
    return p.y < 0.5 ? Hex(0xFCD116) : Hex(0xE8112D);
}

Color FlagEs(const P& p) {
    const Color red = Hex(0xAA151B), yellow = Hex(0xF1BF00);
    Vec2 q = p.v();
    // A small coat of arms towards the hoist: crown bar over a quartered shield.
    Vec2 top = At(0.33, 0.34);
    double shield = SdShield(q, top, 0.115, 0.36);
    if (shield < 0) {
        if (shield > -0.022) return Hex(0x7A0F12);
        bool left = q.x < top.x, upper = q.y < top.y + 0.15;
        return left == upper ? red : Hex(0xF6E7C8);
    }
    if (SdRoundBox(q, {top.x, top.y - 0.045}, {0.1, 0.035}, 0.02) < 0) return Hex(0xC8102E);
    return Stripes(p.y, {red, yellow, red}, {1, 2, 1});
}

Color FlagCn(const P& p) {
    const Color red = Hex(0xEE1C25), yellow = Hex(0xFFDE00);
    Vec2 q = p.v();
    Vec2 big = At(5.0 / 30, 5.0 / 20);
    if (InStar(q, big, 0.16)) return yellow;
    const double small[4][2] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (auto& s : small) {
        Vec2 c = At(s[0] / 30, s[1] / 20);
        double toBig = std::atan2(big.y - c.y, big.x - c.x);
        if (InStar(q, c, 0.06, toBig)) return yellow;
    }
    return red;
}

Color FlagHk(const P& p) {
    const Color red = Hex(0xDE2910);
    Vec2 c = At(0.5, 0.5);
    Vec2 d = p.v() - c;
    for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        // Each petal is an ellipse pushed out from the centre and swung a little, giving the flower its spin.
        Vec2 local = Rotate(d, -(a + 0.35));
        Vec2 pc{0.17, 0.0};
        double pe = SdEllipseApprox(local, pc, {0.17, 0.085});
        if (pe < 0) {
            // A thin red vein with a dot near the tip.
            if (std::abs(local.y + 0.01 * std::sin(local.x * 20)) < 0.011 && local.x > 0.06 && local.x < 0.26)
                return red;
            if (SdCircle(local, {0.27, -0.005}, 0.02) < 0) return red;
            return kWhite;
        }
    }
    return red;
}

Color FlagDk(const P& p) {
    return InCross(p, 12.0 / 37, 16.0 / 37, 12.0 / 28, 16.0 / 28) ? kWhite : Hex(0xC8102E);
}

Color FlagBe(const P& p) {
    return Stripes(p.u, {kBlack, Hex(0xFDDA24), Hex(0xEF3340)});
}

Color FlagEe(const P& p) {
    return Stripes(p.y, {Hex(0x0072CE), kBlack, kWhite});
}

// Faroese: white cloth, red cross edged in blue.
Color FlagFu(const P& p) {
    if (InCross(p, 7.0 / 22, 10.0 / 22, 6.5 / 16, 9.5 / 16)) return Hex(0xEF303E);
    if (InCross(p, 6.0 / 22, 11.0 / 22, 5.5 / 16, 10.5 / 16)) return Hex(0x0065BD);
    return kWhite;
}

Color FlagFi(const P& p) {
    return InCross(p, 5.0 / 18, 8.0 / 18, 4.0 / 11, 7.0 / 11) ? Hex(0x002F6C) : kWhite;
}

Color FlagFr(const P& p) {
    return Stripes(p.u, {Hex(0x0055A4), kWhite, Hex(0xEF4135)});
}

Color FlagDe(const P& p) {
    return Stripes(p.y, {kBlack, Hex(0xDD0000), Hex(0xFFCE00)});
}

Color FlagIl(const P& p) {
    const Color blue = Hex(0x0038B8);
    if (InBand(p.y, 0.1, 0.24) || InBand(p.y, 0.76, 0.9)) return blue;
    Vec2 c = At(0.5, 0.5);
    auto triangle = [&](double r, double a0) {
        std::vector<Vec2> v;
        for (int i = 0; i < 3; ++i) {
            double a = a0 + i * 2 * kPi / 3;
            v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return v;
    };
    const double r = 0.235, w = 0.045;
    for (double a0 : {-kPi / 2, kPi / 2}) {
        double d = SdPolygon(p.v(), triangle(r, a0));
        if (d < 0 && d > -w) return blue;
    }
    return kWhite;
}

Color FlagHu(const P& p) {
    return Stripes(p.y, {Hex(0xCE2939), kWhite, Hex(0x477050)});
}

Color FlagIs(const P& p) {
    if (InCross(p, 8.0 / 25, 10.0 / 25, 8.0 / 18, 10.0 / 18)) return Hex(0xDC1E35);
    if (InCross(p, 7.0 / 25, 11.0 / 25, 7.0 / 18, 11.0 / 18)) return kWhite;
    return Hex(0x02529C);
}

Color FlagId(const P& p) {
    return p.y < 0.5 ? Hex(0xCE1126) : kWhite;
}

Color FlagIt(const P& p) {
    return Stripes(p.u, {Hex(0x009246), kWhite, Hex(0xCE2B37)});
}

Color FlagJp(const P& p) {
    return SdCircle(p.v(), At(0.5, 0.5), 0.3) < 0 ? Hex(0xBC002D) : kWhite;
}

Color FlagKr(const P& p) {
    const Color red = Hex(0xCD2E3A), blue = Hex(0x0047A0);
    Vec2 c = At(0.5, 0.5);
    const double tilt = std::atan2(2.0, 3.0);
    Vec2 d = Rotate(p.v() - c, -tilt);  // the emblem's own frame: its axis along the cloth's diagonal
    const double R = 0.25;
    if (Length(d) < R) {
        bool upper = d.y < 0;
        if (SdCircle(d, {-R / 2, 0}, R / 2) < 0) upper = true;
        if (SdCircle(d, {R / 2, 0}, R / 2) < 0) upper = false;
        return upper ? red : blue;
    }
    // Four trigrams on the diagonals; true = an unbroken bar, listed from the centre outwards.
    struct Trigram {
        double angle;
        bool bars[3];
    };
    const double diag = std::atan2(1.0, kW);  // cloth's diagonal from its centre
    const Trigram trigrams[4] = {
        {kPi + diag, {true, true, true}},   // towards the top of the hoist
        {-diag, {false, true, false}},      // top of the fly
        {kPi - diag, {true, false, true}},  // bottom of the hoist
        {diag, {false, false, false}},      // bottom of the fly
    };
    for (const Trigram& t : trigrams) {
        Vec2 local = Rotate(p.v() - c, -t.angle);  // x along the diagonal, outwards
        for (int i = 0; i < 3; ++i) {
            double x0 = 0.34 + i * 0.065;
            if (InBand(local.x, x0, x0 + 0.043) && std::abs(local.y) < 0.125) {
                if (!t.bars[i] && std::abs(local.y) < 0.012) return kWhite;
                return kBlack;
            }
        }
    }
    return kWhite;
}

Color FlagLv(const P& p) {
    return Stripes(p.y, {Hex(0x9E3039), kWhite, Hex(0x9E3039)}, {2, 1, 2});
}

Color FlagLt(const P& p) {
    return Stripes(p.y, {Hex(0xFDB913), Hex(0x006A44), Hex(0xC1272D)});
}

Color FlagNo(const P& p) {
    if (InCross(p, 7.0 / 22, 9.0 / 22, 7.0 / 16, 9.0 / 16)) return Hex(0x00205B);
    if (InCross(p, 6.0 / 22, 10.0 / 22, 6.0 / 16, 10.0 / 16)) return kWhite;
    return Hex(0xBA0C2F);
}

Color FlagPl(const P& p) {
    return p.y < 0.5 ? kWhite : Hex(0xDC143C);
}

Color FlagPt(const P& p) {
    const Color green = Hex(0x046A38), red = Hex(0xDA291C), gold = Hex(0xFFE900);
    Vec2 c = At(0.4, 0.5);
    Vec2 q = p.v();
    double d = Length(q - c);
    // A simplified armillary sphere: a gold ring with a band across it, the shield on top.
    if (SdShield(q, {c.x, c.y - 0.12}, 0.085, 0.24) < 0) {
        if (SdShield(q, {c.x, c.y - 0.095}, 0.058, 0.185) < 0) return kWhite;
        return red;
    }
    if (d < 0.24 && d > 0.195) return gold;
    if (d < 0.24 && std::abs(q.y - c.y - 0.02 * std::cos((q.x - c.x) * 8)) < 0.02) return gold;
    return p.u < 0.4 ? green : red;
}

Color FlagRo(const P& p) {
    return Stripes(p.u, {Hex(0x002B7F), Hex(0xFCD116), Hex(0xCE1126)});
}

Color FlagRu(const P& p) {
    return Stripes(p.y, {kWhite, Hex(0x0039A6), Hex(0xD52B1E)});
}

// Serbo-Croatian: red, blue and white with a red shield bearing a white cross under a gold crown.
Color FlagSp(const P& p) {
    Vec2 q = p.v();
    Vec2 top = At(0.3, 0.28);
    double s = SdShield(q, top, 0.14, 0.46);
    if (s < 0) {
        if (s > -0.024) return Hex(0xE8C04A);
        Vec2 cc{top.x, top.y + 0.2};
        if (std::abs(q.x - cc.x) < 0.026 || std::abs(q.y - cc.y) < 0.026) return kWhite;
        return Hex(0xC6363C);
    }
    if (SdPolygon(q, {{top.x - 0.08, top.y - 0.01},
                      {top.x - 0.09, top.y - 0.11},
                      {top.x - 0.04, top.y - 0.06},
                      {top.x, top.y - 0.13},
                      {top.x + 0.04, top.y - 0.06},
                      {top.x + 0.09, top.y - 0.11},
                      {top.x + 0.08, top.y - 0.01}}) < 0)
        return Hex(0xE8C04A);
    return Stripes(p.y, {Hex(0xC6363C), Hex(0x0C4076), kWhite});
}

Color FlagSk(const P& p) {
    const Color white = kWhite, blue = Hex(0x0B4EA2), red = Hex(0xEE1C25);
    Vec2 q = p.v();
    Vec2 top = At(0.3, 0.2);
    double s = SdShield(q, top, 0.17, 0.6);
    if (s < 0) {
        if (s > -0.025) return white;
        // Three blue hills at the foot, a white double cross on red above.
        double hill = std::min({SdCircle(q, {top.x, top.y + 0.58}, 0.14),
                                SdCircle(q, {top.x - 0.13, top.y + 0.64}, 0.12),
                                SdCircle(q, {top.x + 0.13, top.y + 0.64}, 0.12)});
        if (hill < 0) return blue;
        double cx = top.x;
        if (std::abs(q.x - cx) < 0.025 && InBand(q.y, top.y + 0.06, top.y + 0.46)) return white;
        if (std::abs(q.y - (top.y + 0.16)) < 0.025 && std::abs(q.x - cx) < 0.075) return white;
        if (std::abs(q.y - (top.y + 0.29)) < 0.027 && std::abs(q.x - cx) < 0.105) return white;
        return red;
    }
    return Stripes(p.y, {white, blue, red});
}

Color FlagSi(const P& p) {
    const Color blue = Hex(0x005DA4), red = Hex(0xED1C24);
    Vec2 q = p.v();
    Vec2 top = At(0.27, 0.16);
    double s = SdShield(q, top, 0.12, 0.4);
    if (s < 0) {
        if (s > -0.02) return red;
        // A white three-peaked mountain over two wavy blue lines, three small gold stars above.
        double wave = top.y + 0.29 + 0.012 * std::sin(q.x * 60);
        if (InBand(q.y, wave, wave + 0.025)) return blue;
        double peakH = top.y + 0.13 +
                       std::min({std::abs(q.x - top.x) * 1.5, 0.05 + std::abs(q.x - top.x + 0.06) * 1.5,
                                 0.05 + std::abs(q.x - top.x - 0.06) * 1.5});
        if (q.y > peakH && q.y < wave) return kWhite;
        for (double dx : {-0.045, 0.0, 0.045})
            if (SdCircle(q, {top.x + dx, top.y + 0.065 + (dx == 0 ? -0.02 : 0)}, 0.017) < 0)
                return Hex(0xFFDD00);
        return blue;
    }
    return Stripes(p.y, {kWhite, blue, red});
}

Color FlagSe(const P& p) {
    return InCross(p, 5.0 / 16, 7.0 / 16, 4.0 / 10, 6.0 / 10) ? Hex(0xFECC00) : Hex(0x006AA7);
}

Color FlagTh(const P& p) {
    const Color red = Hex(0xA51931), blue = Hex(0x2D2A4A);
    return Stripes(p.y, {red, kWhite, blue, kWhite, red}, {1, 1, 2, 1, 1});
}

Color FlagTr(const P& p) {
    const Color red = Hex(0xE30A17);
    Vec2 q = p.v();
    if (SdCircle(q, {0.5, 0.5}, 0.25) < 0 && SdCircle(q, {0.5625, 0.5}, 0.2) > 0) return kWhite;
    if (InStar(q, {0.87, 0.5}, 0.125, kPi)) return kWhite;
    return red;
}

Color FlagUa(const P& p) {
    return p.y < 0.5 ? Hex(0x0057B7) : Hex(0xFFD700);
}

Color FlagVn(const P& p) {
    return InStar(p.v(), At(0.5, 0.5), 0.3) ? Hex(0xFFEA00) : Hex(0xDA251D);
}

const std::vector<std::pair<std::string, Flag>>& Flags() {
    static const std::vector<std::pair<std::string, Flag>> flags = {
        {"za", FlagZa}, {"sa", FlagSa}, {"us", FlagUs}, {"by", FlagBy}, {"bj", FlagBj}, {"es", FlagEs},
        {"cn", FlagCn}, {"hk", FlagHk}, {"dk", FlagDk}, {"be", FlagBe}, {"ee", FlagEe}, {"fu", FlagFu},
        {"fi", FlagFi}, {"fr", FlagFr}, {"de", FlagDe}, {"il", FlagIl}, {"hu", FlagHu}, {"is", FlagIs},
        {"id", FlagId}, {"it", FlagIt}, {"jp", FlagJp}, {"kr", FlagKr}, {"lv", FlagLv}, {"lt", FlagLt},
        {"no", FlagNo}, {"pl", FlagPl}, {"pt", FlagPt}, {"ro", FlagRo}, {"ru", FlagRu}, {"sp", FlagSp},
        {"sk", FlagSk}, {"si", FlagSi}, {"se", FlagSe}, {"th", FlagTh}, {"tr", FlagTr}, {"ua", FlagUa},
        {"vn", FlagVn},
    };
    return flags;
}

Image DrawFlag(Flag flag) {
    Image img(kSize, kSize);
    const Vec2 centre{kSize / 2.0, kClothTop + kClothHeight / 2};
    const Vec2 half{kSize / 2.0, kClothHeight / 2};
    img.Render([&](Vec2 px) -> Color {
        double edge = SdRoundBox(px, centre, half, 4.5);
        if (edge > 0) return {0, 0, 0, 0};
        P p{px.x / kClothHeight, (px.y - kClothTop) / kClothHeight, px.x / kSize};
        Color c = flag(p);
        // A soft light from above so the icon does not look flat.
        c = Scale(c, 1.05 - 0.1 * p.y);
        if (edge > -1.0) c = Mix(c, Hex(0x101010), 0.45);
        return c;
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
    for (const auto& [code, flag] : Flags()) {
        if (!DrawFlag(flag).WritePng((out / (code + "_64.png")).string())) return 1;
    }
    std::printf("wrote %zu flags to %s\n", Flags().size(), out.string().c_str());
    return 0;
}
