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

// What the disk driver wrote while a source played: the stereo samples (left, right, ...) and whether the
// mixer streamed it. No samples at all means there is no disk driver.
struct Mixed {
    std::vector<std::int16_t> samples;
    bool streamed = false;
};

// Stereo frames in the disk driver's file so far. The driver writes through a buffered file, so this may
// lag what it has mixed by a few buffers, never run ahead of it.
std::size_t FramesWritten(const std::filesystem::path& file) {
    std::error_code error;
    auto bytes = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<std::size_t>(bytes) / 4;
}

// Plays a looping 300 Hz source (a clip of `seconds`) at `pitch` and `pan` through the disk driver and
// returns about two seconds of what it mixed while the source played. The driver runs on its own clock
// from the moment the device opens: what it writes while the clip is still being loaded (a 20 s clip
// takes a while on a busy machine) and after the source stops is left out, and the capture runs until
// enough was written rather than for a fixed time.
Mixed MixedSamples(float pitch, float volume, const std::filesystem::path& dir, double seconds = 1.0,
                   float pan = 0) {
    // Past the file's lag and the buffer the driver was mixing when the source started.
    constexpr std::size_t kSettle = 4096;
    constexpr std::size_t kWanted = 2 * 44100;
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
    Mixed mixed;
    std::size_t begin = 0, end = 0;
    {
        AudioMixer mixer;
        if (!mixer.Open()) return {};
        src.Play();
        mixer.Sync(world.audio(), false);  // loads the clip and starts it
        EXPECT_EQ(mixer.playingVoices(), 1);
        begin = FramesWritten(out) + kSettle;
        // Only a stalled driver takes this long; a slow one just takes longer to get there.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (FramesWritten(out) < begin + kWanted && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            mixer.Sync(world.audio(), false);
        }
        end = FramesWritten(out);
        mixed.streamed = mixer.streaming();
        mixer.Close();
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_GE(end, begin + kWanted) << "the driver stopped writing";
    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    end = std::min(end, bytes.size() / 4);
    if (end > begin) {
        mixed.samples.resize((end - begin) * 2);
        std::memcpy(mixed.samples.data(), bytes.data() + begin * 4, mixed.samples.size() * 2);
    }
    return mixed;
}

// The frequency heard on the left channel of what MixedSamples plays; -1 without the disk driver.
double HeardFrequency(float pitch, float volume, const std::filesystem::path& dir, double seconds = 1.0,
                      bool* streamed = nullptr) {
    Mixed mixed = MixedSamples(pitch, volume, dir, seconds);
    if (streamed) *streamed = mixed.streamed;
    // Count upward zero crossings of the left channel.
    const std::size_t frames = mixed.samples.size() / 2;
    if (frames == 0) return -1;
    int crossings = 0, peak = 0;
    for (std::size_t i = 0; i + 1 < frames; ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(mixed.samples[2 * i])));
        if (mixed.samples[2 * i] < 0 && mixed.samples[2 * i + 2] >= 0) ++crossings;
    }
    if (peak < 500) return 0;
    return crossings / (static_cast<double>(frames) / 44100.0);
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
    // The loudest sample of each channel.
    auto peaks = [&](float pan) {
        auto samples = MixedSamples(1.0f, 1.0f, dir, 1.0, pan).samples;
        std::array<int, 2> peak{0, 0};
        for (size_t i = 0; i + 1 < samples.size(); i += 2)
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
