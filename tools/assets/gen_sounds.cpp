// Synthesises the game's sound effects as 16-bit mono WAV files (44.1 kHz) into Sounds/.
// Every effect is built from oscillators, noise, filters and envelopes; nothing is sampled.
//
// usage: gen_sounds OUT_DIR

#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace synth;

namespace {

constexpr int kRate = 44100;
constexpr double kCeilingDb = -1.5;  // no effect peaks above this

Buffer Silence(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// An engine hum one second long that loops without a seam: every partial, tonal or noisy, sits on a whole
// number of hertz, so the waveform is exactly periodic over the loop. The firing rate is 80 Hz (so pitching
// 0.6x..2.5x spans roughly 50..200 Hz); weaker partials on the 20 Hz grid give the uneven, lumpy beat of
// cylinders that do not all fire alike, and noise gated by the firing pulses gives the exhaust its breath.
Buffer EngineLoop() {
    const int n = kRate;  // exactly one second
    Noise rng(7);
    std::vector<double> tonal(n, 0.0), noisy(n, 0.0);
    const double grid = 20, firing = 80;
    auto shape = [](double f) {
        // Broad low-pass with two soft exhaust resonances.
        double lp = 1.0 / std::pow(1 + (f / 320) * (f / 320), 0.9);
        double res =
            0.45 * std::exp(-std::pow((f - 240) / 70, 2)) + 0.2 * std::exp(-std::pow((f - 620) / 140, 2));
        return lp + res;
    };
    for (int k = 1; k * grid <= 1800; ++k) {
        double f = k * grid;
        double weight = (k % 4 == 0) ? 1.0 : (k % 2 == 0 ? 0.32 : 0.16);
        double amp = weight * shape(f) / std::sqrt(static_cast<double>(k));
        double phase = rng.Uniform01() * kTau;
        for (int i = 0; i < n; ++i)
            tonal[i] += amp * std::sin(kTau * f * i / kRate + phase);
    }
    // Noise made of one partial per hertz with random phases: still periodic over the second.
    for (int f = 90; f <= 2600; ++f) {
        double amp = 1.0 / std::pow(1 + (f / 700.0) * (f / 700.0), 1.2);
        double phase = rng.Uniform01() * kTau;
        double w = kTau * f / kRate;
        // Rotate a phasor instead of calling sin per sample; re-anchored every block to stay accurate.
        for (int start = 0; start < n; start += 4096) {
            double c = std::cos(w * start + phase), s = std::sin(w * start + phase);
            double cw = std::cos(w), sw = std::sin(w);
            int end = std::min(n, start + 4096);
            for (int i = start; i < end; ++i) {
                noisy[i] += amp * s;
                double nc = c * cw - s * sw;
                s = s * cw + c * sw;
                c = nc;
            }
        }
    }
    double tonalRms = 0, noiseRms = 0;
    for (int i = 0; i < n; ++i) {
        tonalRms += tonal[i] * tonal[i];
        noiseRms += noisy[i] * noisy[i];
    }
    tonalRms = std::sqrt(tonalRms / n);
    noiseRms = std::sqrt(noiseRms / n);
    Buffer out(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double pulse = std::pow(0.5 + 0.5 * std::cos(kTau * firing * t), 3);
        double gate = 0.3 + 0.7 * pulse;
        double wobble = 1 + 0.06 * std::sin(kTau * 2 * t) + 0.03 * std::sin(kTau * 5 * t + 1.0);
        double v = tonal[i] / tonalRms + 0.45 * gate * noisy[i] / noiseRms;
        out[i] = static_cast<float>(std::tanh(0.55 * v * wobble));
    }
    RemoveDc(out);
    return out;
}

// A bright two-note chime: a bell-like partial set on B5 then E6.
Buffer Coin() {
    Buffer b = Silence(0.34);
    auto note = [&](double start, double hz, double level) {
        for (std::size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate - start;
            if (t < 0) continue;
            double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.09);
            double v = std::sin(kTau * hz * t) + 0.35 * std::sin(kTau * hz * 2 * t) * std::exp(-t / 0.04) +
                       0.12 * std::sin(kTau * hz * 3.01 * t) * std::exp(-t / 0.025);
            b[i] += static_cast<float>(level * env * v);
        }
    };
    note(0.0, MidiToHz(83), 0.7);
    note(0.075, MidiToHz(88), 0.9);
    FadeEdges(b, kRate, 0.001, 0.03);
    return b;
}

// A short, dry tick for menu buttons: a falling blip over a tiny noise transient.
Buffer ButtonClick() {
    Buffer b = Silence(0.08);
    Noise rng(11);
    Osc o;
    Svf hp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 1200 + 900 * std::exp(-t / 0.01);
        double tone = o.Sine(hz, kRate) * std::exp(-t / 0.018);
        double click = hp.High(rng.White(), 3000, 0.7, kRate) * std::exp(-t / 0.003);
        b[i] = static_cast<float>(0.8 * tone + 0.4 * click);
    }
    FadeEdges(b, kRate, 0.0005, 0.015);
    return b;
}

// The back button: lower and a little longer, falling, with a softer triangle tone.
Buffer ButtonBack() {
    Buffer b = Silence(0.12);
    Osc o;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 430 + 320 * std::exp(-t / 0.03);
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.035);
        b[i] = static_cast<float>(env * (0.8 * o.Triangle(hz, kRate)));
    }
    FadeEdges(b, kRate, 0.0005, 0.02);
    return b;
}

// A car hitting something: a low thump, a burst of darkening noise and a few short metallic clanks.
Buffer Crash() {
    Buffer b = Silence(0.6);
    Noise rng(23);
    Osc thump;
    Svf lp, lp2;
    const double clank[4] = {387, 1123, 1789, 2633};
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double low = thump.Sine(45 + 90 * std::exp(-t / 0.04), kRate) * std::exp(-t / 0.12);
        double cutoff = 300 + 5200 * std::exp(-t / 0.07);
        double nz = lp2.Low(lp.Low(rng.White(), cutoff, 0.8, kRate), cutoff * 1.5, 0.7, kRate);
        double noiseEnv =
            std::min(1.0, t / 0.002) * (0.75 * std::exp(-t / 0.09) + 0.25 * std::exp(-t / 0.25));
        double metal = 0;
        for (int k = 0; k < 4; ++k)
            metal += std::sin(kTau * clank[k] * t + k) * std::exp(-t / (0.05 + 0.02 * k));
        b[i] = static_cast<float>(0.9 * low + 1.3 * nz * noiseEnv + 0.12 * metal);
    }
    FadeEdges(b, kRate, 0.0005, 0.06);
    return b;
}

// One countdown tick: a clean square-ish tone, band-limited and gently filtered.
Buffer Beep(double seconds, double hz, double octaveMix, double releaseTau) {
    Buffer b = Silence(seconds);
    Osc a, c;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.004);
        double tail = seconds - t;
        env *= std::min(1.0, tail / releaseTau);
        double v = 0.6 * a.Pulse(hz, kRate, 0.5) + octaveMix * c.Sine(hz * 2, kRate);
        b[i] = static_cast<float>(env * lp.Low(v, hz * 4, 0.7, kRate));
    }
    FadeEdges(b, kRate, 0.001, 0.005);
    return b;
}

Buffer CountdownBeep() {
    return Beep(0.2, MidiToHz(69), 0.2, 0.04);
}

Buffer CountdownGo() {
    // An octave above the ticks with a slowly fading tail, so it reads as "go" rather than "another tick".
    Buffer b = Beep(0.5, MidiToHz(81), 0.35, 0.3);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(b[i] * (0.55 + 0.45 * std::exp(-t / 0.15)));
    }
    return b;
}

// A falling, wobbling tone: a life is gone.
Buffer LifeLost() {
    Buffer b = Silence(0.5);
    Osc o, lfo;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1 + 0.025 * lfo.Sine(9, kRate);
        double hz = 620 * std::pow(0.25, t / 0.5) * vib;
        double env = std::min(1.0, t / 0.01) * std::min(1.0, (0.5 - t) / 0.12);
        double v = lp.Low(o.Saw(hz, kRate), 1800 - 1200 * t / 0.5, 1.2, kRate);
        b[i] = static_cast<float>(env * v);
    }
    FadeEdges(b, kRate, 0.001, 0.02);
    return b;
}

// A rising major arpeggio of bell plucks ending on a held chord, with a short echo.
Buffer LevelComplete() {
    Buffer b = Silence(1.5);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    auto pluck = [&](double start, double hz, double level, double decay) {
        for (std::size_t i = static_cast<std::size_t>(start * kRate); i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate - start;
            double env = std::min(1.0, t / 0.004) * std::exp(-t / decay);
            double v = std::sin(kTau * hz * t + 0.8 * std::sin(kTau * hz * 2 * t) * std::exp(-t / 0.15));
            b[i] += static_cast<float>(level * env * v);
        }
    };
    for (int k = 0; k < 6; ++k)
        pluck(k * 0.09, MidiToHz(notes[k]), 0.5, 0.35);
    for (int k : {0, 2, 3, 4})
        pluck(0.6, MidiToHz(notes[k]), 0.35, 0.45);
    // Echo at 180 ms, written into a copy so it does not feed itself.
    Buffer dry = b;
    const std::size_t d = static_cast<std::size_t>(0.18 * kRate);
    for (std::size_t i = d; i < b.size(); ++i)
        b[i] += 0.3f * dry[i - d];
    FadeEdges(b, kRate, 0.001, 0.15);
    return b;
}

// A rocket leaving: band-passed noise sweeping up and away over a low rumble.
Buffer Rocket() {
    Buffer b = Silence(0.8);
    Noise rng(31);
    Svf bp, lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = t / 0.8;
        double centre = 500 * std::pow(6.0, std::sin(x * kPi * 0.5));
        double hiss = bp.Band(rng.White(), centre, 1.6, kRate);
        double rumble = lp.Low(rng.White(), 160, 0.9, kRate);
        double env = std::pow(std::sin(kPi * std::min(1.0, x * 1.15)), 0.8);
        if (x * 1.15 > 1) env = 0;
        double fadeIn = std::min(1.0, t / 0.05);
        b[i] = static_cast<float>(fadeIn * env * (1.2 * hiss + 1.6 * rumble));
    }
    FadeEdges(b, kRate, 0.002, 0.04);
    return b;
}

// A blast: a sharp crack, a deep boom falling in pitch, noise that darkens as it dies and a few crackles.
Buffer Explosion() {
    Buffer b = Silence(1.0);
    Noise rng(41), crackle(43);
    Svf lp, lp2;
    Osc boom;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double cutoff = 160 + 6000 * std::exp(-t / 0.05);
        double nz = lp2.Low(lp.Low(rng.White(), cutoff, 0.9, kRate), cutoff, 0.6, kRate);
        double nEnv = std::min(1.0, t / 0.001) * (0.6 * std::exp(-t / 0.06) + 0.4 * std::exp(-t / 0.35));
        double low =
            boom.Sine(38 + 70 * std::exp(-t / 0.08), kRate) * std::min(1.0, t / 0.004) * std::exp(-t / 0.3);
        double pop = 0;
        if (t > 0.05 && crackle.Uniform01() < 0.0015 * std::exp(-t / 0.3)) pop = crackle.White() * 1.5;
        b[i] = static_cast<float>(1.5 * nz * nEnv + 0.9 * low + pop);
    }
    // Smooth the single-sample pops into short ticks.
    Svf smooth;
    for (float& v : b)
        v = static_cast<float>(smooth.Low(v, 5000, 0.7, kRate));
    FadeEdges(b, kRate, 0.0005, 0.12);
    return b;
}

// Two quick, urgent alarm pips: the match is running out.
Buffer TimeWarning() {
    Buffer b = Silence(0.4);
    Osc a, c;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double local = std::fmod(t, 0.2);
        double env = (local < 0.13) ? std::min(1.0, local / 0.004) * std::min(1.0, (0.13 - local) / 0.02) : 0;
        double hz = 988 + 60 * (local / 0.13);
        double v = 0.6 * a.Pulse(hz, kRate, 0.35) + 0.3 * c.Sine(hz * 1.5, kRate);
        b[i] = static_cast<float>(env * lp.Low(v, 3500, 0.7, kRate));
    }
    FadeEdges(b, kRate, 0.001, 0.01);
    return b;
}

struct Effect {
    const char* name;
    std::function<Buffer()> make;
    double loudDb;  // RMS of the loudest 50 ms, dBFS: big events loudest, interface ticks quietest
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::vector<Effect> effects = {
        {"engine_loop", EngineLoop, -12},
        {"coin", Coin, -13},
        {"button_click", ButtonClick, -17},
        {"button_back", ButtonBack, -17},
        {"crash", Crash, -10},
        {"countdown_beep", CountdownBeep, -15},
        {"countdown_go", CountdownGo, -14},
        {"life_lost", LifeLost, -14},
        {"level_complete", LevelComplete, -14},
        {"rocket", Rocket, -13},
        {"explosion", Explosion, -9},
        {"time_warning", TimeWarning, -14},
    };
    for (const Effect& e : effects) {
        Buffer b = e.make();
        Level(b, kRate, e.loudDb, kCeilingDb);
        std::string file = (out / (std::string(e.name) + ".wav")).string();
        if (!WriteWav16(file, b, kRate)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-15s %5.2f s  peak %5.1f dBFS  loudest 50 ms %5.1f dBFS\n", e.name,
                    b.size() / double(kRate), GainToDb(Peak(b)), GainToDb(WindowRms(b, kRate)));
    }
    return 0;
}
