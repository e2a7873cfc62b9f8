// Sound: the resampler that gives pitch, and the mixer playing a source through SDL's disk driver.

#include "FrontendTestUtil.h"
#include "frontend/AudioMixer.h"
#include "frontend/Resampler.h"

#include <gtest/gtest.h>
#include <array>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace ht::frontend {
namespace {

std::vector<std::int16_t> Ramp(int frames) {
    std::vector<std::int16_t> s;
    for (int i = 0; i < frames; ++i)
        s.insert(s.end(), {static_cast<std::int16_t>(i * 100), static_cast<std::int16_t>(-i * 100)});
    return s;
}

TEST(Resampler, PitchLoopAndEnd) {
    struct Case {
        double step;
        bool loop;
        std::vector<std::int16_t> left;  // the left channel of 6 output frames
        bool ended;
    };
    const Case cases[] = {
        {1.0, false, {0, 100, 200, 300, 0, 0}, true},      // a one-off ends in silence
        {2.0, true, {0, 200, 0, 200, 0, 200}, false},      // an octave up, looping
        {0.5, false, {0, 50, 100, 150, 200, 250}, false},  // an octave down, interpolated
        {1.0, true, {0, 100, 200, 300, 0, 100}, false},    // wraps
    };
    auto src = Ramp(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::vector<std::int16_t> out(12, 7);
        double pos = 0;
        bool ended = ResampleStereo16(src.data(), 4, pos, c.step, c.loop, out.data(), 6);
        EXPECT_EQ(ended, c.ended);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(out[2 * i], c.left[i]) << i;
            EXPECT_EQ(out[2 * i + 1], -c.left[i]) << i;
        }
    }
}

// A mono 16-bit WAV of a sine.
void WriteSine(const std::filesystem::path& file, double hz, double seconds) {
    const int rate = 44100;
    const auto n = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate))));
}

// Plays a looping 300 Hz source (a clip of `seconds`) at `pitch` and `pan` through the disk driver and
// returns the mixed stereo samples (left, right, ...), empty without the driver; `streamed` tells whether the
// mixer streamed it.
std::vector<std::int16_t> MixedSamples(float pitch, float volume, const std::filesystem::path& dir,
                                       double seconds = 1.0, bool* streamed = nullptr, float pan = 0) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    auto out = dir / "mixed.raw";
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "5", 1);
    const auto tone = dir / ("tone" + std::to_string(static_cast<int>(seconds)) + ".wav");
    if (!std::filesystem::exists(tone)) WriteSine(tone, 300, seconds);
    World world;
    auto& src = world.CreateObject("engine").AddComponent<AudioSource>();
    src.clip = std::make_shared<AudioClip>(AudioClip{"tone", tone, seconds});
    src.loop = true;
    src.pitch = pitch;
    src.volume = volume;
    src.panStereo = pan;
    {
        AudioMixer mixer;
        if (!mixer.Open()) return {};
        src.Play();
        for (int i = 0; i < 25; ++i) {
            mixer.Sync(world.audio(), false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (streamed) *streamed = mixer.streaming();
        mixer.Close();
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    samples.resize(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The frequency heard on the left channel of what MixedSamples plays.
double HeardFrequency(float pitch, float volume, const std::filesystem::path& dir, double seconds = 1.0,
                      bool* streamed = nullptr) {
    std::vector<std::int16_t> samples = MixedSamples(pitch, volume, dir, seconds, streamed);
    // Skip the first buffer (the start) and count upward zero crossings of the left channel.
    size_t frames = samples.size() / 2;
    if (frames < 8192) return -1;
    int crossings = 0, peak = 0;
    for (size_t i = 4096; i + 1 < frames; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[2 * i])));
        if (samples[2 * i] < 0 && samples[2 * i + 2] >= 0) ++crossings;
    }
    if (peak < 500) return 0;
    return crossings / (static_cast<double>(frames - 4096) / 44100.0);
}

TEST(AudioMixer, PlaysSourceAtItsPitchAndVolume) {
    auto dir = test::TempDir("audio");
    double normal = HeardFrequency(1.0f, 1.0f, dir);
    if (normal < 0) GTEST_SKIP() << "no disk audio driver";
    EXPECT_NEAR(normal, 300, 15);
    EXPECT_NEAR(HeardFrequency(2.0f, 1.0f, dir), 600, 30);
    EXPECT_EQ(HeardFrequency(1.0f, 0.0f, dir), 0);
}

TEST(AudioMixer, PannedSourceComesFromItsSide) {
    auto dir = test::TempDir("audio_pan");
    // The loudest sample of each channel once the start has passed.
    auto peaks = [&](float pan) {
        auto samples = MixedSamples(1.0f, 1.0f, dir, 1.0, nullptr, pan);
        std::array<int, 2> peak{0, 0};
        for (size_t i = 2 * 4096; i + 1 < samples.size(); i += 2)
            for (int c = 0; c < 2; ++c)
                peak[static_cast<size_t>(c)] =
                    std::max(peak[static_cast<size_t>(c)], std::abs(static_cast<int>(samples[i + c])));
        return peak;
    };
    auto centre = peaks(0);
    if (centre[0] == 0 && centre[1] == 0) GTEST_SKIP() << "no disk audio driver";
    EXPECT_NEAR(centre[0], centre[1], centre[0] / 20);
    auto right = peaks(1);
    EXPECT_LT(right[0], centre[0] / 20) << "full right leaves the left channel silent";
    EXPECT_NEAR(right[1], centre[1], centre[1] / 20) << "the near side keeps its level";
    auto left = peaks(-0.5f);
    EXPECT_NEAR(left[0], centre[0], centre[0] / 20);
    EXPECT_NEAR(left[1], centre[1] / 2, centre[1] / 10);
}

TEST(AudioMixer, LongClipsAtPitchOneAreStreamedAndSoundTheSame) {
    auto dir = test::TempDir("audio_stream");
    bool streamed = false;
    double normal = HeardFrequency(1.0f, 1.0f, dir, 20, &streamed);
    if (normal < 0) GTEST_SKIP() << "no disk audio driver";
    EXPECT_TRUE(streamed);
    EXPECT_NEAR(normal, 300, 15);
    // At another pitch the clip is decoded and resampled as short ones are.
    EXPECT_NEAR(HeardFrequency(2.0f, 1.0f, dir, 20, &streamed), 600, 30);
    EXPECT_FALSE(streamed);
    EXPECT_EQ(HeardFrequency(1.0f, 0.0f, dir, 20, &streamed), 0);  // the source's volume reaches the stream
    EXPECT_TRUE(streamed);
}

TEST(AudioMixer, OneLongClipStreamsAtATimeTheOthersAreDecoded) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto dir = test::TempDir("audio_two");
    WriteSine(dir / "long.wav", 300, 20);
    WriteSine(dir / "short.wav", 300, 1);
    auto longClip = std::make_shared<AudioClip>(AudioClip{"long", dir / "long.wav", 20});
    World world;
    auto& music = world.CreateObject("music").AddComponent<AudioSource>();
    auto& other = world.CreateObject("other").AddComponent<AudioSource>();
    auto& effect = world.CreateObject("effect").AddComponent<AudioSource>();
    music.clip = other.clip = longClip;
    effect.clip = std::make_shared<AudioClip>(AudioClip{"short", dir / "short.wav", 1});
    music.loop = other.loop = true;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Open());
    music.Play();
    mixer.Sync(world.audio(), false);
    EXPECT_TRUE(mixer.streaming());
    EXPECT_EQ(mixer.clipsLoaded(), 0);
    other.Play();
    effect.Play();
    mixer.Sync(world.audio(), false);
    EXPECT_EQ(mixer.clipsLoaded(), 2);  // the second long one and the short one
    EXPECT_EQ(mixer.playingVoices(), 3);
    music.Stop();
    mixer.Sync(world.audio(), false);
    EXPECT_FALSE(mixer.streaming());
    EXPECT_EQ(mixer.playingVoices(), 2);
    music.Play();  // the stream is free again
    mixer.Sync(world.audio(), false);
    EXPECT_TRUE(mixer.streaming());
    mixer.Close();
}

TEST(AudioMixer, NoDeviceMeansSilentNotBroken) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open());
    World world;
    auto& src = world.CreateObject("s").AddComponent<AudioSource>();
    src.clip = std::make_shared<AudioClip>(AudioClip{"x", "/nonexistent.wav", 1.0});
    src.Play();
    mixer.Sync(world.audio(), false);  // nothing to do, nothing to crash
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace ht::frontend
