#pragma once
// A tiny supersampling rasteriser for the asset generators: a picture is a function from a point to a colour,
// averaged over a grid of samples per pixel, which gives anti-aliased edges for free.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Vec2 {
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

inline Color Hex(std::uint32_t rgb, double a = 1) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}
inline Color Scale(Color c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0), c.a};
}
inline Color Mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Paints b over a ("over" compositing of straight colours).
inline Color Over(Color a, Color b) {
    double outA = b.a + a.a * (1 - b.a);
    if (outA <= 0) return {0, 0, 0, 0};
    auto ch = [&](double ca, double cb) { return (cb * b.a + ca * a.a * (1 - b.a)) / outA; };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), outA};
}

// Signed distances: negative inside.
inline double SdCircle(Vec2 p, Vec2 c, double r) {
    return Length(p - c) - r;
}

inline double SdBox(Vec2 p, Vec2 c, Vec2 half) {
    double dx = std::abs(p.x - c.x) - half.x, dy = std::abs(p.y - c.y) - half.y;
    double ox = std::max(dx, 0.0), oy = std::max(dy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}

inline double SdRoundBox(Vec2 p, Vec2 c, Vec2 half, double r) {
    return SdBox(p, c, {half.x - r, half.y - r}) - r;
}

inline double SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
    return Length(pa - ba * h);
}

inline double SdEllipseApprox(Vec2 p, Vec2 c, Vec2 radii) {
    // Good enough near the outline, which is all the coverage test needs.
    double dx = (p.x - c.x) / radii.x, dy = (p.y - c.y) / radii.y;
    double k = std::sqrt(dx * dx + dy * dy);
    return (k - 1) * std::min(radii.x, radii.y);
}

// Exact signed distance to a simple polygon (either winding).
inline double SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    double d = Dot(p - v[0], p - v[0]);
    double s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline Vec2 Rotate(Vec2 p, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// A regular n-pointed star; the first point is at `angle` (radians, 0 = +x, y grows downwards).
inline std::vector<Vec2> StarPoints(Vec2 c, double outer, double inner, int points, double angle) {
    std::vector<Vec2> v;
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < points * 2; ++i) {
        double a = angle + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// The inner radius that makes a five-pointed star's edges line up (a classic pentagram outline).
inline double FiveStarInner(double outer) {
    return outer * 0.381966;
}

class Image {
  public:
    Image(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }
    Color& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    const Color& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

    // Fills every pixel with the average of ss*ss samples of f(x, y), in pixel coordinates
    // (the pixel (0,0) covers [0,1)x[0,1)). Averaging is done on premultiplied colour.
    void Render(const std::function<Color(Vec2)>& f, int ss = 6) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                double r = 0, g = 0, b = 0, a = 0;
                for (int sy = 0; sy < ss; ++sy)
                    for (int sx = 0; sx < ss; ++sx) {
                        Color c = f({x + (sx + 0.5) / ss, y + (sy + 0.5) / ss});
                        r += c.r * c.a;
                        g += c.g * c.a;
                        b += c.b * c.a;
                        a += c.a;
                    }
                double n = ss * ss;
                Color out{0, 0, 0, a / n};
                if (a > 0) out = {r / a, g / a, b / a, a / n};
                at(x, y) = out;
            }
    }

    std::vector<std::uint8_t> Rgba8() const {
        std::vector<std::uint8_t> out(px_.size() * 4);
        auto q = [](double v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        };
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const Color& c = px_[i];
            bool clear = q(c.a) == 0;
            out[i * 4 + 0] = clear ? 0 : q(c.r);
            out[i * 4 + 1] = clear ? 0 : q(c.g);
            out[i * 4 + 2] = clear ? 0 : q(c.b);
            out[i * 4 + 3] = q(c.a);
        }
        return out;
    }

    bool WritePng(const std::string& path) const {
        auto data = Rgba8();
        if (!stbi_write_png(path.c_str(), w_, h_, 4, data.data(), w_ * 4)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }

  private:
    int w_, h_;
    std::vector<Color> px_;
};

}  // namespace assets
