#pragma once
// Small synthesis kit for the sound generators: oscillators, filters, envelopes, level tools, and writers for
// 16-bit WAV and Ogg Vorbis.

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

using Buffer = std::vector<float>;

inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double GainToDb(double g) {
    return 20.0 * std::log10(std::max(g, 1e-12));
}

// Deterministic noise, so every build of the assets is identical.
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 1) : s_(seed * 2654435761u + 12345u) {}
    std::uint32_t NextU32() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [-1, 1).
    double White() { return NextU32() / 2147483648.0 - 1.0; }
    double Uniform01() { return NextU32() / 4294967296.0; }

  private:
    std::uint32_t s_;
};

// PolyBLEP correction for band-limited saw and pulse waves; t is the phase in [0, 1), dt the phase step.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Osc {
    double phase = 0;  // 0..1

    double Step(double hz, double rate) {
        double dt = hz / rate;
        phase += dt;
        phase -= std::floor(phase);
        return dt;
    }
    double Sine(double hz, double rate) {
        double p = phase;
        Step(hz, rate);
        return std::sin(kTau * p);
    }
    double Saw(double hz, double rate) {
        double p = phase, dt = hz / rate;
        Step(hz, rate);
        return 2 * p - 1 - PolyBlep(p, dt);
    }
    double Pulse(double hz, double rate, double width = 0.5) {
        double p = phase, dt = hz / rate;
        Step(hz, rate);
        double v = p < width ? 1 : -1;
        v += PolyBlep(p, dt);
        double q = p - width;
        q -= std::floor(q);
        v -= PolyBlep(q, dt);
        return v;
    }
    double Triangle(double hz, double rate) {
        double p = phase;
        Step(hz, rate);
        return 1 - 4 * std::abs(p - 0.5);
    }
};

// Topology-preserving state-variable filter: low, band and high outputs from one step.
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    Out Step(double x, double cutoffHz, double q, double rate) {
        cutoffHz = std::clamp(cutoffHz, 10.0, rate * 0.45);
        double g = std::tan(kPi * cutoffHz / rate);
        double k = 1.0 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2_;
        double v1 = a1 * ic1_ + a2 * v3;
        double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }
    double Low(double x, double hz, double q, double rate) { return Step(x, hz, q, rate).low; }
    double Band(double x, double hz, double q, double rate) { return Step(x, hz, q, rate).band; }
    double High(double x, double hz, double q, double rate) { return Step(x, hz, q, rate).high; }

  private:
    double ic1_ = 0, ic2_ = 0;
};

class OnePole {
  public:
    double Low(double x, double hz, double rate) {
        double a = 1 - std::exp(-kTau * hz / rate);
        y_ += a * (x - y_);
        return y_;
    }
    double High(double x, double hz, double rate) { return x - Low(x, hz, rate); }

  private:
    double y_ = 0;
};

// Attack-decay-sustain-release level at time t (seconds) of a note held for `hold` seconds.
inline double Adsr(double t, double a, double d, double s, double r, double hold) {
    auto level = [&](double tt) {
        if (tt < a) return tt / a;
        tt -= a;
        return s + (1 - s) * std::exp(-tt / std::max(d, 1e-6));
    };
    if (t < 0) return 0;
    if (t < hold) return level(t);
    double atRelease = level(hold);
    return atRelease * std::exp(-(t - hold) / std::max(r, 1e-6));
}

// A short linear fade at both ends, so a one-shot never starts or stops with a click.
inline void FadeEdges(Buffer& b, double rate, double inSec = 0.002, double outSec = 0.01) {
    std::size_t nIn = std::min(b.size(), static_cast<std::size_t>(inSec * rate));
    std::size_t nOut = std::min(b.size(), static_cast<std::size_t>(outSec * rate));
    for (std::size_t i = 0; i < nIn; ++i)
        b[i] *= static_cast<float>(i) / nIn;
    for (std::size_t i = 0; i < nOut; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / nOut;
}

inline double Peak(const Buffer& b) {
    double p = 0;
    for (float v : b)
        p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

inline double Rms(const Buffer& b) {
    double s = 0;
    for (float v : b)
        s += static_cast<double>(v) * v;
    return b.empty() ? 0 : std::sqrt(s / b.size());
}

inline void Gain(Buffer& b, double g) {
    for (float& v : b)
        v = static_cast<float>(v * g);
}

// The loudest 50 ms stretch of a sound, as RMS: a fairer measure of how loud a short effect feels than its
// peak or its whole-file RMS (a long tail would pull that down).
inline double WindowRms(const Buffer& b, double rate, double window = 0.05) {
    std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(window * rate));
    if (b.size() <= w) return Rms(b);
    double s = 0, best = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        s += static_cast<double>(b[i]) * b[i];
        if (i >= w) s -= static_cast<double>(b[i - w]) * b[i - w];
        if (i + 1 >= w) best = std::max(best, s / w);
    }
    return std::sqrt(best);
}

// Scales a sound so its loudest stretch sits at `loudDb`, unless that would push a peak past `ceilingDb`.
inline void Level(Buffer& b, double rate, double loudDb, double ceilingDb) {
    double r = WindowRms(b, rate), p = Peak(b);
    if (r <= 0 || p <= 0) return;
    Gain(b, std::min(DbToGain(loudDb) / r, DbToGain(ceilingDb) / p));
}

// Removes any constant offset (a DC step would click when a sound starts).
inline void RemoveDc(Buffer& b) {
    double m = 0;
    for (float v : b)
        m += v;
    if (b.empty()) return;
    m /= b.size();
    for (float& v : b)
        v = static_cast<float>(v - m);
}

// Soft ceiling: below `knee` (a fraction of the ceiling) the signal passes untouched, above it rounds off
// smoothly so no sample goes past the ceiling.
inline double SoftLimit(double x, double ceiling, double knee = 0.75) {
    double k = ceiling * knee, a = std::abs(x);
    if (a <= k) return x;
    double room = ceiling - k;
    double y = k + room * std::tanh((a - k) / room);
    return x < 0 ? -y : y;
}

inline void WriteLe(std::FILE* f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

inline std::int16_t ToPcm16(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

inline bool WriteWav16(const std::string& path, const Buffer& mono, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::uint32_t dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    WriteLe(f, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    WriteLe(f, 16, 4);
    WriteLe(f, 1, 2);  // PCM
    WriteLe(f, 1, 2);  // mono
    WriteLe(f, static_cast<std::uint32_t>(rate), 4);
    WriteLe(f, static_cast<std::uint32_t>(rate * 2), 4);
    WriteLe(f, 2, 2);
    WriteLe(f, 16, 2);
    std::fwrite("data", 1, 4, f);
    WriteLe(f, dataBytes, 4);
    for (float v : mono)
        WriteLe(f, static_cast<std::uint16_t>(ToPcm16(v)), 2);
    return std::fclose(f) == 0;
}

// Encodes stereo (or mono, when right is empty) float audio as Ogg Vorbis at the given VBR quality (-0.1..1).
inline bool WriteOgg(const std::string& path, const Buffer& left, const Buffer& right, int rate,
                     float quality, const std::string& title) {
    const int channels = right.empty() ? 1 : 2;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x48547261);  // fixed serial: identical output on every run
    ogg_page og;
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    auto drain = [&]() {
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                }
            }
        }
    };
    const std::size_t chunk = 4096;
    for (std::size_t pos = 0; pos < left.size(); pos += chunk) {
        std::size_t n = std::min(chunk, left.size() - pos);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            buf[0][i] = left[pos + i];
            if (channels == 2) buf[1][i] = right[pos + i];
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}

}  // namespace synth
