#pragma once
// The world's audio sources through SDL2_mixer.
//
// Each playing source gets a mixer channel; its clip (WAV, OGG, FLAC, MP3: whatever SDL_mixer reads) is
// decoded once into memory and played by a resampling effect on the channel (see Resampler.h), so pitch
// follows the source every buffer. A source restarts when its playSerial moves with a Play, loops when it
// loops, and stops when it stops playing; PlayOneShot clips play on a free channel. Volume is the source's
// volume x the listener volume (x 0 when muted). A long clip (music: kStreamSeconds or more) played at
// pitch 1 is streamed from its file instead (SDL_mixer's music channel, one at a time): decoded whole, a
// minute and a half of music is 15 MB. Another long clip at the same time, or one at another pitch, is
// decoded whole as before.
// With no sound device the game runs silent and says so once.

#include "engine/audio/Audio.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ht::frontend {

class AudioMixer {
  public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // False (with one warning) when there is no sound device: Sync then does nothing.
    bool Open();
    void Close();
    bool open() const { return open_; }

    // Call once per frame after the world's frame.
    void Sync(const AudioSystem& audio, bool muted);
    int playingVoices() const;
    int clipsLoaded() const { return static_cast<int>(clips_.size()); }
    // True while a clip plays streamed from its file.
    bool streaming() const { return stream_ != nullptr; }

    static constexpr int kChannels = 32;
    static constexpr double kStreamSeconds = 15;
    struct Clip;
    struct Voice;

  private:
    std::shared_ptr<Clip> LoadClip(const AudioClip& clip);
    int StartVoice(std::shared_ptr<Clip> clip, float pitch, bool loop, float volume);
    void StopVoice(int channel);
    void SetVolume(int channel, float volume);
    void SetPan(int channel, float pan);
    bool IsLong(const AudioClip& clip);
    bool StartStream(const AudioClip& clip, bool loop, float volume);
    void StopStream();
    bool StreamEnded() const;

    bool open_ = false;
    int frequency_ = 44100;
    Mix_Chunk* silence_ = nullptr;
    std::map<std::string, std::shared_ptr<Clip>> clips_;
    std::vector<std::string> failed_;
    std::map<std::string, bool> longClips_;
    Mix_Music* stream_ = nullptr;

    // What the mixer knew of each source last frame.
    struct Tracked {
        long long serial = 0;
        bool playing = false;
        double time = 0;
        int channel = -1;
        int pannedChannel = -1;  // the channel `pan` was last set on
        float pan = 0;
        bool streamed = false;
        const AudioClip* clip = nullptr;
    };
    std::map<const AudioSource*, Tracked> tracked_;
    std::vector<int> oneShots_;
    std::unique_ptr<std::array<Voice, kChannels>> voices_;
    mutable std::mutex mutex_;  // guards voices_ against the audio thread
};

}  // namespace ht::frontend
