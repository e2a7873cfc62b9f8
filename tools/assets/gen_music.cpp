// Composes and renders the game's music as stereo Ogg Vorbis: four in-game tracks (music_bg_0..3) and one
// for the menu (music_menu_0). Each track is a short song built from a chord loop, a drum pattern, a bass
// line, chords and a generated melody, all played by small synthesised instruments.
//
// Tracks loop without a seam: the render buffer is exactly the song's length and every note tail, echo and
// reverb that runs past the end wraps round onto the start, so the last bar flows into the first.
//
// usage: gen_music OUT_DIR

#include "synth.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace synth;

namespace {

// Turns a table of song descriptions into finished loops: main builds a Composer per Song, calls
// Render once, and encodes the stereo result. Render walks the bars and has each part synthesise
// its notes as mono buffers, which are added into one bus per instrument group at sample positions
// taken from a shared sixteenth-note clock. The buses are then ducked, echoed and given reverb,
// summed, and levelled. All buses in a song have the same length, and both note writing and
// effects treat that length as a circle. One seeded generator supplies the drum velocities and the
// motif, so the order in which it is drawn on is part of the result.
constexpr int kRate = 44100;
constexpr double kMusicLoudDb = -19;    // overall RMS of a track: a little under the effects
constexpr double kMusicCeilingDb = -3;  // peaks before encoding; the encoder may add a fraction of a dB

// ---------------------------------------------------------------------------------------------------------
// Instruments. Each renders one note, tail included, as a mono buffer.

Buffer Kick(double vel) {
    // Every instrument sizes its own buffer, and the note simply stops at the last sample.
    // Lengthening a decay therefore means lengthening the buffer too, or the cut becomes audible.
    Buffer b(static_cast<std::size_t>(0.4 * kRate));
    Osc o;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 158 Hz at the start towards 48 Hz with a 25 ms time constant; that
        // fall is what makes the sine sound struck.
        double hz = 48 + 110 * std::exp(-t / 0.025);
        double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.16);
        // A short bright tick on the attack so the kick reads on small speakers.
        double click = 0.12 * std::sin(kTau * 2600 * t) * std::min(1.0, t / 0.0003) * std::exp(-t / 0.0025);
        b[i] = static_cast<float>(vel * (env * o.Sine(hz, kRate) + click));
    }
    return b;
}

// A pitched body that dies in about 50 ms under filtered noise that lasts as long as tail asks.
// The buffer grows with tail: 0.12 gives 0.53 s, by which time the noise envelope is near 1%. The
// seed fixes the noise, so the same arguments give the same hit.
Buffer Snare(double vel, std::uint32_t seed, double tail = 0.12) {
    Buffer b(static_cast<std::size_t>((tail * 4 + 0.05) * kRate));
    Noise rng(seed);
    Osc body;
    Svf bp, hp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double tone = body.Sine(190 + 40 * std::exp(-t / 0.01), kRate) * std::exp(-t / 0.05);
        double n = rng.White();
        double nz = 0.7 * bp.Band(n, 2200, 0.8, kRate) + 0.5 * hp.High(n, 5000, 0.7, kRate);
        double env = std::min(1.0, t / 0.0008) * std::exp(-t / tail);
        b[i] = static_cast<float>(vel * (0.55 * tone + 1.1 * nz * env));
    }
    return b;
}

Buffer Clap(double vel, std::uint32_t seed) {
    Buffer b(static_cast<std::size_t>(0.3 * kRate));
    Noise rng(seed);
    Svf bp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Three quick bursts then a short tail: hands not quite together.
        double env = 0;
        for (int k = 0; k < 3; ++k) {
            // Bursts start at 0, 11 and 22 ms. Taking the maximum rather than the sum keeps the
            // envelope at 1 or below where they overlap.
            double tk = t - k * 0.011;
            if (tk >= 0) env = std::max(env, std::exp(-tk / 0.006));
        }
        // The tail joins after the third burst has begun, at 0.6 of its height, and takes over
        // once that burst has fallen below it.
        env = std::max(env, 0.6 * std::exp(-std::max(0.0, t - 0.022) / 0.07) * (t > 0.022 ? 1 : 0));
        b[i] = static_cast<float>(vel * 1.6 * env * bp.Band(rng.White(), 1300, 1.4, kRate));
    }
    return b;
}

// One function serves closed and open hats, with decay as the only difference: 0.03 gives a 0.16 s
// buffer and 0.16 gives 0.81 s. Five decay times bring the level under 1% before the buffer ends.
Buffer Hat(double vel, double decay, std::uint32_t seed) {
    Buffer b(static_cast<std::size_t>((decay * 5 + 0.01) * kRate));
    Noise rng(seed);
    Svf hp, bp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double n = rng.White();
        double v = 0.7 * hp.High(n, 7500, 0.7, kRate) + 0.4 * bp.Band(n, 10500, 2.0, kRate);
        b[i] = static_cast<float>(vel * v * std::min(1.0, t / 0.0005) * std::exp(-t / decay));
    }
    return b;
}

Buffer Shaker(double vel, std::uint32_t seed) {
    Buffer b(static_cast<std::size_t>(0.12 * kRate));
    Noise rng(seed);
    Svf hp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The 12 ms rise is far slower than the other percussion has, so the noise swishes in
        // instead of clicking.
        double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.03);
        b[i] = static_cast<float>(vel * 0.8 * env * hp.High(rng.White(), 5500, 0.8, kRate));
    }
    return b;
}

Buffer Cymbal(double vel, std::uint32_t seed) {
    // At the faster tempos two seconds is longer than a bar, so the crash rings over into the next
    // one; Bus::Add lets it overlap.
    Buffer b(static_cast<std::size_t>(2.0 * kRate));
    Noise rng(seed);
    Svf hp, bp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double n = rng.White();
        double v = 0.6 * hp.High(n, 4500, 0.7, kRate) + 0.3 * bp.Band(n, 8000, 1.5, kRate);
        b[i] = static_cast<float>(vel * v * std::exp(-t / 0.5));
    }
    return b;
}

Buffer Tom(double vel, double hz) {
    Buffer b(static_cast<std::size_t>(0.35 * kRate));
    Osc o;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Starts at 1.6 times the nominal pitch and settles onto it, so a 160 Hz tom begins at 256
        // Hz.
        double f = hz * (1 + 0.6 * std::exp(-t / 0.03));
        b[i] = static_cast<float>(vel * o.Sine(f, kRate) * std::exp(-t / 0.12));
    }
    return b;
}

enum class Bass { Saw, Round, Pulse };

// dur is the held time; the buffer adds six release times (0.24 s) so the note can fade after it.
// vel does not scale the level: for Saw and Pulse it sets how far the filter opens on the attack,
// and Round keeps a fixed cutoff.
Buffer BassNote(Bass kind, double hz, double dur, double vel) {
    const double release = 0.04;
    Buffer b(static_cast<std::size_t>((dur + release * 6) * kRate));
    Osc a, sub;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Adsr(t, 0.004, 0.12, 0.75, release, dur);
        double v = 0;
        double cutoff = 0;
        switch (kind) {
            case Bass::Saw:
                v = 0.7 * a.Saw(hz, kRate) + 0.5 * sub.Sine(hz, kRate);
                // At vel 1 the cutoff starts at 1720 Hz and closes towards 220 Hz, a pluck at the
                // front of the note; at vel 0.7 it starts at 1270 Hz.
                cutoff = 220 + 1500 * vel * std::exp(-t / 0.07);
                break;
            case Bass::Pulse:
                v = 0.6 * a.Pulse(hz, kRate, 0.3) + 0.5 * sub.Sine(hz, kRate);
                cutoff = 300 + 1900 * vel * std::exp(-t / 0.05);
                break;
            case Bass::Round:
                v = 0.5 * a.Triangle(hz, kRate) + 0.7 * sub.Sine(hz, kRate);
                cutoff = 900;
                break;
        }
        b[i] = static_cast<float>(env * lp.Low(v, cutoff, 1.2, kRate));
    }
    return b;
}

// Two slightly detuned saws through a soft filter: a warm chord voice.
Buffer PadNote(double hz, double dur, double cents, double bright) {
    const double release = 0.35;
    Buffer b(static_cast<std::size_t>((dur + release * 5) * kRate));
    Osc a, c;
    Svf lp;
    // One voice goes up by this ratio and the other down, so their spacing is twice cents. With 7
    // cents and 440 Hz the saws run at about 441.8 and 438.2 Hz and beat slowly. A negative value
    // only swaps them.
    double d = std::pow(2.0, cents / 1200);
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Adsr(t, 0.06, 0.4, 0.7, release, dur);
        double v = a.Saw(hz * d, kRate) + c.Saw(hz / d, kRate);
        b[i] = static_cast<float>(0.35 * env * lp.Low(v, 700 + 1400 * bright, 0.8, kRate));
    }
    return b;
}

// Electric-piano-like tone from two-operator FM, for the menu.
Buffer KeysNote(double hz, double dur, double vel) {
    const double release = 0.25;
    Buffer b(static_cast<std::size_t>((dur + release * 5) * kRate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = Adsr(t, 0.003, 0.6, 0.35, release, dur);
        // The modulation depth depends on vel and decays, so hard notes start bright and mellow
        // towards a sine. Modulator and carrier share one frequency, which keeps the overtones
        // harmonic.
        double index = 1.6 * vel * std::exp(-t / 0.25);
        double v = std::sin(kTau * hz * t + index * std::sin(kTau * hz * t)) +
                   0.15 * std::sin(kTau * hz * 4.0 * t) * std::exp(-t / 0.03);
        b[i] = static_cast<float>(0.5 * env * v);
    }
    return b;
}

Buffer PluckNote(double hz, double dur, double vel) {
    Buffer b(static_cast<std::size_t>((dur + 0.3) * kRate));
    Osc a;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pluck decays from its start whether or not it is held; after dur an extra 30 ms fade
        // multiplies in. That factor is 1 at t = dur, so the two parts meet without a step.
        double env =
            std::min(1.0, t / 0.002) * std::exp(-t / 0.12) * (t < dur ? 1 : std::exp(-(t - dur) / 0.03));
        double cutoff = 600 + 3500 * vel * std::exp(-t / 0.05);
        b[i] = static_cast<float>(0.6 * env * lp.Low(a.Pulse(hz, kRate, 0.25), cutoff, 1.5, kRate));
    }
    return b;
}

enum class Lead { Saw, Square, Bell };

Buffer LeadNote(Lead kind, double hz, double dur, double vel) {
    // The bell rings on for longer, and because the buffer adds five releases, its notes carry 2 s
    // beyond dur against 0.4 s for the other two sounds.
    const double release = kind == Lead::Bell ? 0.4 : 0.08;
    Buffer b(static_cast<std::size_t>((dur + release * 5) * kRate));
    Osc a, c, lfo;
    Svf lp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato fades in on held notes only.
        double vib = 1 + 0.006 * std::min(1.0, std::max(0.0, t - 0.15) / 0.25) * lfo.Sine(5.5, kRate);
        double f = hz * vib;
        double v = 0, env = 0;
        switch (kind) {
            case Lead::Saw:
                env = Adsr(t, 0.008, 0.25, 0.7, release, dur);
                v = lp.Low(0.5 * a.Saw(f * 1.003, kRate) + 0.5 * c.Saw(f / 1.003, kRate), 2600 + 1500 * vel,
                           1.0, kRate);
                break;
            case Lead::Square:
                env = Adsr(t, 0.005, 0.2, 0.65, release, dur);
                // A quieter narrow pulse an octave up adds edge to the square.
                v = lp.Low(0.6 * a.Pulse(f, kRate, 0.5) + 0.25 * c.Pulse(f * 2, kRate, 0.25), 3200, 0.8,
                           kRate);
                break;
            case Lead::Bell: {
                env = Adsr(t, 0.002, 0.5, 0.25, release, dur);
                double index = 2.2 * std::exp(-t / 0.3);
                v = std::sin(kTau * f * t + index * std::sin(kTau * f * 3.5 * t));
                break;
            }
        }
        b[i] = static_cast<float>(vel * 0.5 * env * v);
    }
    return b;
}

// ---------------------------------------------------------------------------------------------------------
// Mixing: stereo buses whose writes wrap round the loop.

struct Bus {
    // Left and right have equal length, and that length is the loop. MixInto relies on the target
    // bus being at least as long as this one.
    Buffer l, r;
    explicit Bus(std::size_t n) : l(n, 0.f), r(n, 0.f) {}

    // Equal-power pan, -1 (left) .. 1 (right).
    void Add(const Buffer& voice, std::size_t start, double gain, double pan) {
        // Maps pan to an angle from 0 to a quarter turn, so the squares of the two gains add up to
        // gain squared. Centre gives 0.707 each side; pan 0.3 gives about 0.52 left and 0.85
        // right.
        double a = (pan + 1) * kPi / 4;
        double gl = gain * std::cos(a), gr = gain * std::sin(a);
        std::size_t n = l.size();
        for (std::size_t i = 0; i < voice.size(); ++i) {
            // Samples past the end land at the start of the loop. The bus must not be empty, since
            // the length is the divisor.
            std::size_t k = (start + i) % n;
            l[k] += static_cast<float>(voice[i] * gl);
            r[k] += static_cast<float>(voice[i] * gr);
        }
    }
    void MixInto(Bus& out, double gain) const {
        for (std::size_t i = 0; i < l.size(); ++i) {
            out.l[i] += static_cast<float>(l[i] * gain);
            out.r[i] += static_cast<float>(r[i] * gain);
        }
    }
};

// Runs a stateful per-sample process over the loop twice and keeps the second pass, so the state at the
// start already holds what the end of the loop left behind: echoes and filters wrap seamlessly.
void Circular(std::size_t n, const std::function<void(std::size_t, bool)>& step) {
    // step runs 2n times. It must leave its input untouched, because the second pass reads it
    // again, and should store output only when the flag is true. That is why callers write into
    // copies and swap them in afterwards.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i)
            step(i, pass == 1);
}

// Ping-pong echo.
void Echo(Bus& bus, double seconds, double feedback, double wet) {
    // Must come to at least one sample, as the delay index wraps by this length. Three sixteenths
    // at 128 BPM is 0.3516 s, or 15503 samples.
    std::size_t d = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> dl(d, 0.f), dr(d, 0.f);
    std::size_t pos = 0;
    Buffer outL = bus.l, outR = bus.r;
    OnePole toneL, toneR;
    Circular(bus.l.size(), [&](std::size_t i, bool keep) {
        // Each slot is read before it is overwritten, which is what makes the delay exactly d
        // samples. Neither the lines nor pos is reset between passes.
        double el = dl[pos], er = dr[pos];
        double in = 0.5 * (bus.l[i] + bus.r[i]);
        // The mono input enters the left line only, and each line feeds the other. With wet 0.3
        // and feedback 0.35 the repeats come out left at 0.30, right at 0.105, left at 0.037,
        // before the tone filters darken each trip.
        dl[pos] = static_cast<float>(toneL.Low(in + er * feedback, 3500, kRate));
        dr[pos] = static_cast<float>(toneR.Low(el * feedback, 3500, kRate));
        pos = (pos + 1) % d;
        if (keep) {
            outL[i] = static_cast<float>(bus.l[i] + wet * el);
            outR[i] = static_cast<float>(bus.r[i] + wet * er);
        }
    });
    bus.l = std::move(outL);
    bus.r = std::move(outR);
}

// A small Schroeder-style room: parallel damped combs into series all-passes, different lengths per side.
void Reverb(Bus& bus, double wet, double size = 0.82) {
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        double store = 0;
        double Step(double x, double fb, double damp) {
            double y = buf[pos];
            // Smooths the sample before it is fed back, so high frequencies lose more on each trip
            // and the tail darkens as it fades.
            store = y * (1 - damp) + store * damp;
            buf[pos] = static_cast<float>(x + store * fb);
            pos = (pos + 1) % buf.size();
            return y;
        }
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
        double Step(double x) {
            double b = buf[pos];
            buf[pos] = static_cast<float>(x + b * 0.5);
            pos = (pos + 1) % buf.size();
            return b - x;
        }
    };
    // Delays in samples, about 25 to 31 ms for the combs. They are deliberately unrelated in
    // length so that their echoes do not pile up at the same moments.
    const int combLen[4] = {1116, 1188, 1277, 1356}, apLen[2] = {556, 441};
    // The right side's lines are 23 samples longer, so a mono input still comes back different in
    // each ear.
    const int spread = 23;
    std::vector<Comb> cl, cr;
    std::vector<AllPass> al, ar;
    for (int k = 0; k < 4; ++k) {
        cl.push_back({std::vector<float>(combLen[k], 0.f)});
        cr.push_back({std::vector<float>(combLen[k] + spread, 0.f)});
    }
    for (int k = 0; k < 2; ++k) {
        al.push_back({std::vector<float>(apLen[k], 0.f)});
        ar.push_back({std::vector<float>(apLen[k] + spread, 0.f)});
    }
    Buffer outL = bus.l, outR = bus.r;
    Circular(bus.l.size(), [&](std::size_t i, bool keep) {
        // Kept small because the combs accumulate: with feedback 0.82 one comb builds a steady
        // input up to about 5.6 times, four of them to about 22, and 0.015 brings that back to a
        // third.
        double in = 0.015 * (bus.l[i] + bus.r[i]);
        double yl = 0, yr = 0;
        for (int k = 0; k < 4; ++k) {
            yl += cl[k].Step(in, size, 0.3);
            yr += cr[k].Step(in, size, 0.3);
        }
        for (int k = 0; k < 2; ++k) {
            yl = al[k].Step(yl);
            yr = ar[k].Step(yr);
        }
        if (keep) {
            outL[i] = static_cast<float>(bus.l[i] + wet * yl);
            outR[i] = static_cast<float>(bus.r[i] + wet * yr);
        }
    });
    bus.l = std::move(outL);
    bus.r = std::move(outR);
}

// ---------------------------------------------------------------------------------------------------------
// Songs.

struct Chord {
    int root;   // semitones above the key's tonic
    int third;  // 3 minor, 4 major
    bool seventh = false;
    // Tones are root, third, fifth and optionally a seventh matched to the third: 10 semitones for
    // minor, 11 for major. They are not folded into one octave, so {9, 3, true} gives 9, 12, 16,
    // 19.
    std::vector<int> Tones() const {
        std::vector<int> t = {root, root + third, root + 7};
        if (seventh) t.push_back(root + (third == 3 ? 10 : 11));
        return t;
    }
    // pc is counted from the key's tonic, not from C, and must be 0 to 11. Tones are reduced the
    // same way, so the 14 in a major chord on 10 matches pc 2.
    bool HasPitchClass(int pc) const {
        for (int t : Tones())
            if (((t % 12) + 12) % 12 == pc) return true;
        return false;
    }
};

enum class Drums { FourFloor, Rock, Synthwave, Gallop, Laid };
enum class BassLine { OffbeatOctaves, RootEights, Pulse16, Gallop, Walk };

// What plays in each four-bar phrase.
struct Phrase {
    // Bass and a reduced drum pattern play whatever these say; fullDrums adds the snare or clap,
    // the complete hats, the fills and the crash.
    bool lead, arp, pad, fullDrums;
};

struct Song {
    const char* name;
    const char* title;
    double bpm;
    int tonic;                // MIDI note of the key's tonic, bass octave
    // Needs seven ascending entries, because DegreeToMidi counts seven degrees to the octave.
    std::vector<int> scale;   // semitone offsets
    std::vector<Chord> loop;  // one chord per bar, cycled
    // Sets the length of the track: four bars for each entry.
    std::vector<Phrase> phrases;
    Drums drums;
    BassLine bass;
    Bass bassSound;
    Lead leadSound;
    bool keys;     // chords on the electric piano instead of the pad
    double swing;  // 0..0.5 of a sixteenth, on the off sixteenths
    // Feeds drum velocities and the motif. The noise inside drum hits is seeded from the bar
    // number instead.
    std::uint32_t seed;
};

// Chords may leave the scale. A {7, 4} chord in minor contains 11, which is not listed here; the
// tune reaches such a note only through ToChordTone.
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
// Differs from kMinor in its sixth, 9 instead of 8, which is the third of the major chord on 5.
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Renders one song, once. The buses only ever accumulate, so a second Render on the same object
// would layer the notes and effects over the first. It keeps a reference to the Song, which has to
// outlive it.
class Composer {
  public:
    // n_ is computed from step_ and bars_, and the buses from n_, so the members must stay
    // declared in this order. At 128 BPM with five phrases a step is 0.1171875 s, and 20 bars of
    // 16 steps make 37.5 s or 1653750 samples.
    explicit Composer(const Song& s)
        : s_(s),
          step_(60.0 / s.bpm / 4),
          bars_(static_cast<int>(s.phrases.size()) * 4),
          n_(static_cast<std::size_t>(std::lround(bars_ * 16 * step_ * kRate))),
          rng_(s.seed),
          drums_(n_),
          bass_(n_),
          chords_(n_),
          lead_(n_),
          arp_(n_) {}

    double Seconds() const { return static_cast<double>(n_) / kRate; }

    Bus Render() {
        for (int bar = 0; bar < bars_; ++bar) {
            const Phrase& ph = s_.phrases[bar / 4];
            // The last bar of each phrase gets the fill, and the first bar of every second phrase
            // the crash.
            DrumBar(bar, ph, bar % 4 == 3, bar % 8 == 0);
            BassBar(bar);
            if (ph.pad) ChordBar(bar);
            if (ph.arp) ArpBar(bar);
        }
        // Must follow the drum bars to keep the songs as they are: both draw from rng_, so adding
        // or removing a single drum hit changes which motif is picked.
        Melody();
        // Runs before the chord reverb, so the dry chords pump while the room tail is left to
        // ring.
        Duck();
        // Three sixteenths, a dotted eighth, so repeats fall between the beats. The lead is echoed
        // before its reverb, which puts the repeats in the same room; the bass gets neither
        // effect.
        Echo(lead_, step_ * 3, 0.35, 0.3);
        Echo(arp_, step_ * 3, 0.4, 0.35);
        Reverb(chords_, 0.6);
        Reverb(lead_, 0.45);
        Reverb(drums_, 0.18, 0.7);
        Bus master(n_);
        drums_.MixInto(master, 1.0);
        bass_.MixInto(master, 0.85);
        chords_.MixInto(master, s_.keys ? 0.5 : 0.42);
        lead_.MixInto(master, 0.5);
        arp_.MixInto(master, 0.3);
        Master(master);
        return master;
    }

  private:
    // Converts a bar and sixteenth to a sample index inside the loop. Positions of 16 and above
    // are fine and run into later bars. Odd sixteenths are delayed by the swing: at 96 BPM and
    // 0.18, step 1 of bar 0 moves to 1.18 steps, sample 8131.
    std::size_t At(int bar, double sixteenth) const {
        double st = sixteenth;
        if (static_cast<int>(std::floor(sixteenth)) % 2 == 1) st += s_.swing;
        return static_cast<std::size_t>(std::lround((bar * 16 + st) * step_ * kRate)) % n_;
    }
    // Wraps round the chord loop, so asking for the bar after the last one is valid.
    const Chord& ChordOf(int bar) const { return s_.loop[bar % s_.loop.size()]; }
    // Only ever softens a hit, by up to a tenth, and uses up one random draw per call.
    double Humanise(double v) { return v * (0.9 + 0.1 * rng_.Uniform01()); }

    void DrumBar(int bar, const Phrase& ph, bool fill, bool sectionStart) {
        // Patterns have 16 characters, one per sixteenth, with x for a hit. An empty string means
        // the part is silent, and is checked for before any indexing.
        const char* kick = "x...x...x...x...";
        const char* snare = "....x.......x...";
        const char* hats = "x.x.x.x.x.x.x.x.";
        const char* open = "";
        bool clap = false, shaker = false;
        switch (s_.drums) {
            case Drums::FourFloor:
                hats = "xxxxxxxxxxxxxxxx";
                open = "..x...x...x...x.";
                clap = true;
                break;
            case Drums::Rock:
                kick = "x.....x.x.....x.";
                break;
            case Drums::Synthwave:
                kick = "x.......x.......";
                hats = "xxxxxxxxxxxxxxxx";
                break;
            case Drums::Gallop:
                kick = "x.....x...x..x..";
                open = "..............x.";
                break;
            case Drums::Laid:
                kick = "x.......x.x.....";
                hats = "";
                shaker = true;
                clap = true;
                break;
        }
        // A breakdown keeps the kick and any open hats, drops the backbeat and thins closed hats
        // to the off-beats. Laid has no closed hats to thin and keeps its shaker.
        if (!ph.fullDrums) {
            snare = "";
            clap = false;
            if (s_.drums != Drums::Laid) hats = "..x...x...x...x.";
        }
        auto on = [](const char* p, int i) { return p[0] && p[i] == 'x'; };
        // Each bar gets its own base seed and each part spreads it by a different multiple of the
        // step, so noise varies from hit to hit yet repeats exactly on every run.
        std::uint32_t seed = static_cast<std::uint32_t>(bar * 97 + 5);
        for (int i = 0; i < 16; ++i) {
            bool inFill = fill && ph.fullDrums && i >= 12;
            std::size_t t = At(bar, i);
            // During a fill the kick may still mark step 12, but any on steps 13 to 15 are left
            // out to make room for the roll.
            if (on(kick, i) && !(inFill && i > 12)) drums_.Add(Kick(Humanise(1.0)), t, 0.9, 0);
            if (inFill) {
                // Last beat of a phrase: a short roll down the toms into the next bar.
                if (s_.drums == Drums::Laid) {
                    if (i == 14) drums_.Add(Tom(0.6, 150), t, 0.5, -0.3);
                } else {
                    // Velocity climbs through the four steps: 0.45, 0.60, 0.75, 0.90. The toms
                    // join on the last two, 160 Hz on the left and then 110 Hz on the right.
                    drums_.Add(Snare(0.45 + 0.15 * (i - 12), seed + i, 0.08), t, 0.5, 0.1);
                    if (i >= 14) drums_.Add(Tom(0.8, i == 14 ? 160 : 110), t, 0.5, i == 14 ? -0.35 : 0.35);
                }
                // Skips the regular snare, hats and shaker, so the fill replaces them instead of
                // stacking on top.
                continue;
            }
            if (on(snare, i)) {
                double tail = s_.drums == Drums::Synthwave ? 0.2 : 0.12;
                if (clap)
                    drums_.Add(Clap(Humanise(0.9), seed + i), t, 0.55, 0.05);
                else
                    drums_.Add(Snare(Humanise(1.0), seed + i, tail), t, 0.6, 0.05);
            }
            if (on(hats, i)) {
                // Accents the beats, then the eighths between them, with the remaining sixteenths
                // quietest.
                double v = (i % 4 == 0) ? 0.55 : (i % 2 == 0 ? 0.45 : 0.3);
                drums_.Add(Hat(Humanise(v), 0.03, seed + 31 * i), t, 0.5, 0.3);
            }
            if (open[0] && open[i] == 'x') drums_.Add(Hat(Humanise(0.45), 0.16, seed + 57 * i), t, 0.45, 0.3);
            if (shaker) drums_.Add(Shaker(Humanise(i % 2 ? 0.5 : 0.8), seed + 13 * i), t, 0.4, -0.35);
        }
        if (sectionStart && ph.fullDrums) drums_.Add(Cymbal(0.5, seed + 999), At(bar, 0), 0.45, -0.2);
    }

    void BassBar(int bar) {
        const Chord& c = ChordOf(bar);
        const int root = s_.tonic + c.root;
        // Lengths are in sixteenths, and each pattern passes slightly less than the gap to its
        // next note so that repeated notes are separately articulated.
        auto note = [&](double sixteenth, double lengthSteps, int midi, double vel) {
            bass_.Add(BassNote(s_.bassSound, MidiToHz(midi), lengthSteps * step_, vel), At(bar, sixteenth),
                      0.8, 0);
        };
        switch (s_.bass) {
            case BassLine::OffbeatOctaves:
                // Alternates root and octave on eighths and accents the upper, off-beat notes,
                // which answer the kick on the beats.
                for (int i = 0; i < 16; i += 2)
                    note(i, 1.6, root + ((i / 2) % 2 ? 12 : 0), i % 4 == 2 ? 1.0 : 0.7);
                break;
            case BassLine::RootEights: {
                const int shape[8] = {0, 0, 0, 7, 0, 0, 12, 7};
                for (int i = 0; i < 8; ++i)
                    note(i * 2, 1.7, root + shape[i], i % 2 ? 0.6 : 0.9);
                break;
            }
            case BassLine::Pulse16:
                for (int i = 0; i < 16; ++i)
                    note(i, 0.8, root + (i == 14 ? 12 : 0), i % 4 == 0 ? 1.0 : 0.55);
                break;
            case BassLine::Gallop: {
                // Within the last beat only step 15 takes the fifth: the test wants an odd step
                // from 12 on, and step 13 is a rest.
                const char* p = "x.xxx.xxx.xxx.xx";
                for (int i = 0; i < 16; ++i)
                    if (p[i] == 'x') note(i, 0.9, root + (i >= 12 && i % 2 ? 7 : 0), i % 4 == 0 ? 1.0 : 0.6);
                break;
            }
            case BassLine::Walk: {
                // Root, fifth, and a step towards the next chord's root on the last eighth.
                int next = s_.tonic + ChordOf(bar + 1).root;
                // Approaches the next root by a semitone, from below if it lies higher and
                // otherwise from above. From 43 to 52 the leading note is 51; from 52 to 48 it is
                // 49.
                int lead = next > root ? next - 1 : next + 1;
                note(0, 5.5, root, 0.9);
                note(6, 1.8, root + 7, 0.7);
                note(8, 3.5, root + 12, 0.8);
                note(12, 1.8, root + 7, 0.7);
                note(14, 1.8, lead, 0.7);
                break;
            }
        }
    }

    // Chord voicing kept in one octave band around middle C so changes move smoothly.
    std::vector<int> Voicing(const Chord& c) const {
        std::vector<int> v;
        for (int t : c.Tones()) {
            // Each tone is folded on its own into 55 to 67, so the result is in chord order, not
            // pitch order. With tonic 45, the minor chord on 0 gives 57, 60, 64 and the major
            // chord on 8 gives 65, 57, 60, sharing two notes.
            int m = s_.tonic + 12 + t;
            while (m < 55)
                m += 12;
            while (m > 67)
                m -= 12;
            v.push_back(m);
        }
        return v;
    }

    void ChordBar(int bar) {
        const Chord& c = ChordOf(bar);
        auto voicing = Voicing(c);
        if (s_.keys) {
            // Off-beat stabs, longer on the last one.
            const double hits[4] = {0, 6, 10, 14};
            // In sixteenths. Each of the first three stops one step short of the next hit, and the
            // last runs to the bar line.
            const double lens[4] = {5, 3, 3, 2};
            for (int h = 0; h < 4; ++h)
                for (std::size_t k = 0; k < voicing.size(); ++k)
                    chords_.Add(KeysNote(MidiToHz(voicing[k]), lens[h] * step_, h == 0 ? 0.9 : 0.6),
                                At(bar, hits[h]), 0.3,
                                -0.4 + 0.8 * k / std::max<std::size_t>(1, voicing.size() - 1));
            return;
        }
        for (std::size_t k = 0; k < voicing.size(); ++k) {
            double hz = MidiToHz(voicing[k]);
            double dur = 16 * step_ * 0.96;
            // The same chord is rendered twice and panned apart. Detuning by 7 on the left and 9
            // on the right makes the sides beat at different rates, which gives the width.
            chords_.Add(PadNote(hz, dur, 7, 0.5), At(bar, 0), 0.25, -0.6);
            chords_.Add(PadNote(hz, dur, -9, 0.5), At(bar, 0), 0.25, 0.6);
        }
    }

    void ArpBar(int bar) {
        auto v = Voicing(ChordOf(bar));
        std::vector<int> up = v;
        for (int x : v)
            up.push_back(x + 12);
        // Climbs to the fifth entry and back, twice per bar. With a triad the list has six notes
        // and entry 3 is the first one an octave up; with a seventh chord it has eight and entry 3
        // is the seventh.
        const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int i = 0; i < 16; ++i) {
            int idx = order[i % 8] % static_cast<int>(up.size());
            arp_.Add(PluckNote(MidiToHz(up[idx]), step_ * 0.6, i % 4 == 0 ? 1.0 : 0.6), At(bar, i), 0.45,
                     (i % 2) ? 0.45 : -0.45);
        }
    }

    // The melody: a two-bar motif written once per song and replayed, bent to fit each bar's chord, in every
    // phrase that carries the lead. Strong beats land on chord tones; steps in between walk the scale.
    struct Note {
        int step;  // sixteenth within the two bars
        int len;   // sixteenths
        // Scale steps above the note one octave over the song's tonic, so 7 lies two octaves over
        // it.
        int degree;
    };

    // Picks one of four rhythms of 32 sixteenths, where x starts a note, a dash holds it and a dot
    // rests, then gives each note a degree by a random walk. The number of draws depends on the
    // rhythm chosen.
    std::vector<Note> Motif() {
        const char* rhythms[] = {
            "x-x-x--.x-x-x---"
            "x-x-x--.x--xx---",
            "x--x--x-x-x.x---"
            "x--x--x-x-------",
            "x.xxx.x-x-.xx-x-"
            "x.xxx.x-x-------",
            "x---x-x-x---xx--"
            "x-x-x-x-x-------",
        };
        const char* r = rhythms[rng_.NextU32() % 4];
        std::vector<Note> notes;
        int degree = 7 + static_cast<int>(rng_.NextU32() % 3) * 2;  // start on the tonic's octave, 3rd or 5th
        for (int i = 0; i < 32; ++i) {
            if (r[i] != 'x') continue;
            int len = 1;
            while (i + len < 32 && r[i + len] == '-')
                ++len;
            notes.push_back({i, len, degree});
            int move = static_cast<int>(rng_.NextU32() % 7) - 3;  // -3..3 scale steps
            // Turning a standstill into a step up keeps the line moving; a degree repeats only
            // when the clamp below stops it at 3 or 13.
            if (move == 0) move = 1;
            degree = std::clamp(degree + move, 3, 13);
        }
        return notes;
    }

    // Expects a degree of 0 or more, which the clamp in Motif ensures. With tonic 45 in minor,
    // degree 9 splits into octave 1 and step 2: 45 + 12 + 12 + 3 = 72.
    int DegreeToMidi(int degree) const {
        int oct = degree / 7, d = degree % 7;
        return s_.tonic + 12 + oct * 12 + s_.scale[d];
    }

    // Nudges a note to the nearest tone of the chord (used on strong beats).
    int ToChordTone(int midi, const Chord& c) const {
        // Searches outwards and tries up before down, so ties rise. Over the minor chord on tonic
        // 45, note 62 has chord tones two semitones away on both sides, 64 and 60, and becomes 64.
        for (int off = 0; off < 7; ++off) {
            for (int sgn : {1, -1}) {
                int m = midi + sgn * off;
                if (c.HasPitchClass(((m - s_.tonic) % 12 + 12) % 12)) return m;
            }
        }
        return midi;
    }

    void Melody() {
        std::vector<Note> motif = Motif();
        for (int bar = 0; bar < bars_; bar += 2) {
            const Phrase& ph = s_.phrases[bar / 4];
            if (!ph.lead) continue;
            bool answer = (bar / 2) % 2 == 1;  // the second half of a phrase answers the first
            // The lift is two scale degrees, not a fixed interval, so the raised notes stay in the
            // key before any chord correction.
            bool lift = (bar / 4) % 2 == 1;    // every other phrase sits a third higher
            for (std::size_t k = 0; k < motif.size(); ++k) {
                Note n = motif[k];
                // The motif spans two bars, so notes from step 16 on are fitted to the second
                // bar's chord.
                int b = bar + n.step / 16;
                int midi = DegreeToMidi(n.degree + (lift ? 2 : 0));
                const Chord& c = ChordOf(b);
                // Held notes count as strong wherever they start, since a clash would be heard for
                // their whole length.
                bool strong = n.step % 4 == 0 || n.len >= 4;
                if (strong) midi = ToChordTone(midi, c);
                if (answer && k + 1 == motif.size()) {
                    // Close the phrase on the chord's root.
                    midi = s_.tonic + 24 + c.root;
                    // Keeps the closing note from dropping under the tune. Chord roots of 0 or
                    // more already lie above this floor.
                    while (midi < DegreeToMidi(5))
                        midi += 12;
                }
                double dur = n.len * step_ * 0.9;
                double vel = (n.step % 4 == 0) ? 0.95 : 0.8;
                lead_.Add(LeadNote(s_.leadSound, MidiToHz(midi), dur, vel), At(bar, n.step), 0.55, 0.1);
            }
        }
    }

    // Kick-driven ducking of the chords and bass, for the pumping feel of the four-on-the-floor tracks.
    void Duck() {
        if (s_.drums != Drums::FourFloor && s_.drums != Drums::Synthwave) return;
        std::vector<float> gain(n_, 1.f);
        // Left as a fraction of a sample, 20671.875 at 128 BPM, so that the dips do not drift off
        // the beat over the track.
        double beat = step_ * 4 * kRate;
        for (std::size_t i = 0; i < n_; ++i) {
            double since = std::fmod(static_cast<double>(i), beat) / kRate;
            // Dip over 5 ms (a sudden gain step would click), then recover.
            const double dip = 0.005, depth = 0.35;
            // Falls from 1 to 0.65 in 5 ms, where both branches meet, then recovers with a 90 ms
            // time constant. It follows the beat, not the kick pattern: Synthwave kicks on two
            // beats of the bar but is ducked on all four.
            double g = since < dip ? 1 - depth * since / dip : 1 - depth * std::exp(-(since - dip) / 0.09);
            gain[i] = static_cast<float>(g);
        }
        for (Bus* b : {&chords_, &bass_})
            for (std::size_t i = 0; i < n_; ++i) {
                b->l[i] *= gain[i];
                b->r[i] *= gain[i];
            }
    }

    void Master(Bus& m) {
        // Low cut at 30 Hz to keep rumble out of small speakers, run circularly like the effects.
        OnePole hl, hr;
        Buffer outL = m.l, outR = m.r;
        Circular(n_, [&](std::size_t i, bool keep) {
            double l = hl.High(m.l[i], 30, kRate), r = hr.High(m.r[i], 30, kRate);
            if (keep) {
                outL[i] = static_cast<float>(l);
                outR[i] = static_cast<float>(r);
            }
        });
        double sum = 0;
        for (std::size_t i = 0; i < n_; ++i)
            sum += 0.5 * (outL[i] * outL[i] + outR[i] * outR[i]);
        double rms = std::sqrt(sum / n_);
        // Measured after the low cut, so removed rumble does not count towards loudness. The floor
        // on rms avoids dividing by zero when the mix is silent.
        double g = DbToGain(kMusicLoudDb) / std::max(rms, 1e-9);
        double ceiling = DbToGain(kMusicCeilingDb);
        for (std::size_t i = 0; i < n_; ++i) {
            // Limiting follows the gain, so a mix with tall peaks is brought up to loudness first
            // and has its peaks held down afterwards.
            m.l[i] = static_cast<float>(SoftLimit(outL[i] * g, ceiling));
            m.r[i] = static_cast<float>(SoftLimit(outR[i] * g, ceiling));
        }
    }

    const Song& s_;
    // Length of a sixteenth in seconds.
    double step_;
    int bars_;
    // Loop length in samples, shared by every bus.
    std::size_t n_;
    Noise rng_;
    Bus drums_, bass_, chords_, lead_, arp_;
};

std::vector<Song> Songs() {
    // The flags are in Phrase order: lead, arp, pad, fullDrums. Songs are filled in by position as
    // well, so a new field in either struct has to be matched here.
    const Phrase intro{false, true, true, true}, full{true, false, true, true}, lift{true, true, true, true},
        breakdown{false, true, true, false}, soft{true, false, true, false};
    return {
        // Straight-ahead highway driving: A minor, four on the floor, octave bass, saw lead.
        {"music_bg_0",
         "Skyline Run",
         128,
         45,
         kMinor,
         {{0, 3}, {8, 4}, {3, 4}, {10, 4}},
         {intro, full, lift, breakdown, full},
         Drums::FourFloor,
         BassLine::OffbeatOctaves,
         Bass::Saw,
         Lead::Saw,
         false,
         0,
         101},
        // Bright and bouncy: D major, rock beat, square lead over plucked arpeggios.
        {"music_bg_1",
         "Sunny Sprint",
         146,
         38,
         kMajor,
         {{0, 4}, {7, 4}, {9, 3}, {5, 4}},
         {intro, full, lift, breakdown, full, lift},
         Drums::Rock,
         BassLine::RootEights,
         Bass::Pulse,
         Lead::Square,
         false,
         0,
         202},
        // Night drive: C dorian, slow synth pulse, long pad chords.
        {"music_bg_2",
         "Neon Overpass",
         108,
         36,
         kDorian,
         {{0, 3, true}, {10, 4}, {5, 4}, {10, 4}},
         {breakdown, full, lift, soft},
         Drums::Synthwave,
         BassLine::Pulse16,
         Bass::Saw,
         Lead::Saw,
         false,
         0,
         303},
        // Flat out: E minor with a major fifth chord, galloping bass, fast and urgent.
        {"music_bg_3",
         "Redline Rally",
         166,
         40,
         kMinor,
         {{0, 3}, {8, 4}, {10, 4}, {7, 4}},
         {intro, full, lift, breakdown, full, lift},
         Drums::Gallop,
         BassLine::Gallop,
         Bass::Pulse,
         Lead::Saw,
         false,
         0,
         404},
        // Menu: G major, relaxed swing, electric piano and a bell melody.
        {"music_menu_0",
         "Garage Lounge",
         96,
         43,
         kMajor,
         {{0, 4, true}, {9, 3, true}, {5, 4, true}, {7, 4}},
         {soft, full, full, breakdown},
         Drums::Laid,
         BassLine::Walk,
         Bass::Round,
         Lead::Bell,
         true,
         0.18,
         505},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // The loop keeps the returned vector alive until it ends, which the Composer's reference to
    // its Song depends on.
    for (const Song& s : Songs()) {
        Composer c(s);
        Bus mix = c.Render();
        std::string file = (out / (std::string(s.name) + ".ogg")).string();
        // The first failure ends the run with status 1; tracks already written stay on disk.
        if (!WriteOgg(file, mix.l, mix.r, kRate, 0.25f, s.title)) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%-13s %5.1f s  peak %5.1f dBFS\n", s.name, c.Seconds(),
                    GainToDb(std::max(Peak(mix.l), Peak(mix.r))));
    }
    return 0;
}
