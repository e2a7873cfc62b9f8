/*
 * Matches what SDL_mixer plays to the state of the world's audio sources. Once per frame Sync
 * compares each source with what it recorded the frame before, then starts, adjusts or stops its
 * sound. A channel itself loops a silent chunk, and on the audio thread ResampleEffect overwrites
 * that silence with the clip held by the voice of the same index. One long clip at a time can
 * bypass this through the music stream. Open has to succeed before Sync acts, and Close halts
 * playback before freeing what was being played.
 */
#include "frontend/AudioMixer.h"

#include "engine/platform/Log.h"
#include "frontend/Resampler.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace ht::frontend {

// Shared by the cache and the voices playing it; the chunk is freed when the last of them lets go.
struct AudioMixer::Clip {
    Mix_Chunk* chunk = nullptr;
    ~Clip() {
        if (chunk) Mix_FreeChunk(chunk);
    }
    const std::int16_t* samples() const { return reinterpret_cast<const std::int16_t*>(chunk->abuf); }
    // A stereo 16-bit frame is 4 bytes, so 4096 bytes hold 1024 frames.
    std::size_t frames() const { return chunk->alen / 4; }
};

// Playback state of one channel. The game thread writes it and the audio thread advances it, both
// under the mutex, which is reached by pointer because the effect callback receives nothing but
// the voice.
struct AudioMixer::Voice {
    std::shared_ptr<Clip> clip;
    double position = 0;
    double step = 1;
    bool loop = false;
    bool ended = false;
    bool active = false;
    std::mutex* mutex = nullptr;
};

namespace {

// Runs on the audio thread for a channel that plays the silent carrier chunk: replaces its samples.
void ResampleEffect(int, void* stream, int len, void* udata) {
    auto* v = static_cast<AudioMixer::Voice*>(udata);
    std::lock_guard lock(*v->mutex);
    auto* out = static_cast<std::int16_t*>(stream);
    const auto frames = static_cast<std::size_t>(len) / 4;
    if (!v->active || !v->clip) {
        std::fill(out, out + frames * 2, std::int16_t{0});
        return;
    }
    // The resampler stands left of the || so that it fills the buffer even when the voice has
    // already ended. The old flag is kept, so `ended` stays set until StartVoice clears it.
    v->ended = ResampleStereo16(reinterpret_cast<const std::int16_t*>(v->clip->chunk->abuf),
                                v->clip->chunk->alen / 4, v->position, v->step, v->loop, out, frames) ||
               v->ended;
}

void EffectDone(int, void*) {}

}  // namespace

AudioMixer::AudioMixer() : voices_(std::make_unique<std::array<Voice, kChannels>>()) {
    for (Voice& v : *voices_)
        v.mutex = &mutex_;
}

AudioMixer::~AudioMixer() {
    Close();
}

bool AudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("Sound: no audio subsystem ({}); the game runs silent", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_FLAC | MIX_INIT_MP3);
    // Stereo 16-bit is what the resampler reads; SDL converts for the device when it differs.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warn("Sound: no sound device ({}); the game runs silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&frequency_, nullptr, nullptr);
    Mix_AllocateChannels(kChannels);
    // The carrier every voice plays: its samples are replaced by the resampling effect.
    static Uint8 zeros[4096] = {};
    // The chunk points at this buffer without copying it, so the buffer has to be static to
    // outlive the chunk.
    silence_ = Mix_QuickLoad_RAW(zeros, sizeof zeros);
    open_ = silence_ != nullptr;
    Log::Info("Sound: {} Hz through '{}'", frequency_,
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return open_;
}

void AudioMixer::Close() {
    if (!open_) return;
    // Channels halt first, so that no effect is still reading a clip when the voices and the cache
    // drop theirs.
    Mix_HaltChannel(-1);
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : *voices_) {
            v = Voice{};
            // The reset also cleared the mutex pointer, which the effect needs if the mixer is
            // opened again.
            v.mutex = &mutex_;
        }
    }
    StopStream();
    tracked_.clear();
    oneShots_.clear();
    clips_.clear();
    longClips_.clear();
    if (silence_) Mix_FreeChunk(silence_);
    silence_ = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

// Returns the decoded clip from the cache, or loads it once. Failed files are remembered too, so a
// missing sound is neither retried nor warned about each time it is played.
std::shared_ptr<AudioMixer::Clip> AudioMixer::LoadClip(const AudioClip& clip) {
    std::string key = clip.file.string();
    if (key.empty()) return nullptr;  // a clip made in code has no samples to play
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    if (std::find(failed_.begin(), failed_.end(), key) != failed_.end()) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) {
        Log::Warn("Sound: cannot load '{}' ({}): {}", clip.name, key, Mix_GetError());
        failed_.push_back(key);
        return nullptr;
    }
    auto c = std::make_shared<Clip>();
    c->chunk = chunk;
    clips_[key] = c;
    return c;
}

// The answer is cached per file, since finding it opens the file. One that can't be opened counts
// as short and is left to LoadClip.
bool AudioMixer::IsLong(const AudioClip& clip) {
    std::string key = clip.file.string();
    if (key.empty()) return false;
    auto it = longClips_.find(key);
    if (it != longClips_.end()) return it->second;
    bool isLong = false;
    // Opening it as music reads only the file's header (and, for some formats, scans for the length).
    if (Mix_Music* m = Mix_LoadMUS(key.c_str())) {
        isLong = Mix_MusicDuration(m) >= kStreamSeconds;
        Mix_FreeMusic(m);
    }
    longClips_[key] = isLong;
    return isLong;
}

// False when a stream is already running or the file can't be streamed; Sync then falls back to a
// decoded voice.
bool AudioMixer::StartStream(const AudioClip& clip, bool loop, float volume) {
    if (stream_) return false;
    stream_ = Mix_LoadMUS(clip.file.string().c_str());
    if (!stream_) return false;
    // The volume first: the audio thread may mix the first buffer before the next call.
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (Mix_PlayMusic(stream_, loop ? -1 : 0) != 0) {
        Log::Warn("Sound: cannot stream '{}': {}", clip.name, Mix_GetError());
        StopStream();
        return false;
    }
    return true;
}

void AudioMixer::StopStream() {
    if (!stream_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(stream_);
    stream_ = nullptr;
}

bool AudioMixer::StreamEnded() const {
    return !stream_ || !Mix_PlayingMusic();
}

int AudioMixer::StartVoice(std::shared_ptr<Clip> clip, float pitch, bool loop, float volume) {
    if (!clip || clip->frames() == 0) return -1;
    // Takes a free channel and loops the carrier without end. The channel therefore never finishes
    // by itself: Sync has to notice `ended` and call StopVoice.
    int ch = Mix_PlayChannel(-1, silence_, -1);
    if (ch < 0 || ch >= kChannels) {
        if (ch >= 0) Mix_HaltChannel(ch);
        return -1;  // every channel busy: the sound is skipped
    }
    Mix_Volume(ch, 0);
    {
        std::lock_guard lock(mutex_);
        Voice& v = (*voices_)[static_cast<size_t>(ch)];
        v.clip = std::move(clip);
        v.position = 0;
        // The loader has already converted the clip to the mixer's rate, so the step is the pitch
        // alone, held to 0.05 .. 4: a pitch of 10 plays at 4.
        v.step = std::clamp(static_cast<double>(pitch), 0.05, 4.0);
        v.loop = loop;
        v.ended = false;
        v.active = true;
    }
    // Registered after the voice is filled in, because the audio thread may run the effect from
    // here on.
    Mix_RegisterEffect(ch, ResampleEffect, EffectDone, &(*voices_)[static_cast<size_t>(ch)]);
    SetVolume(ch, volume);
    return ch;
}

void AudioMixer::StopVoice(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    // Halt before locking: the mixer holds its own audio lock while ResampleEffect waits for the
    // mutex, so the opposite order could deadlock.
    Mix_HaltChannel(ch);  // also unregisters the channel's effects
    std::lock_guard lock(mutex_);
    Voice& v = (*voices_)[static_cast<size_t>(ch)];
    v.active = false;
    v.clip.reset();
}

void AudioMixer::SetPan(int ch, float pan) {
    // The nearer side stays at full level and the other fades, so a centred sound is as loud as before.
    auto level = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    // Pan 0.5 gives left 128 and right 255; pan 0 gives 255 on both.
    Mix_SetPanning(ch, level(1 - pan), level(1 + pan));
}

void AudioMixer::SetVolume(int ch, float volume) {
    // Volume 0.5 becomes 64 of the mixer's 128.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

int AudioMixer::playingVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_->begin(), voices_->end(),
                                          [](const Voice& v) { return v.active && !v.ended; })) +
           (StreamEnded() ? 0 : 1);
}

void AudioMixer::Sync(const AudioSystem& audio, bool muted) {
    if (!open_) return;
    const float listener = muted ? 0.f : std::clamp(audio.listenerVolume, 0.f, 1.f);
    if (audio.listenerPaused) {
        // A paused channel isn't mixed, so its voice's position stands still and resuming carries
        // on from there.
        Mix_Pause(-1);
        if (stream_) Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        if (stream_) Mix_ResumeMusic();
    }

    // Finished one-off voices free their channels.
    auto ended = [&](int ch) {
        std::lock_guard lock(mutex_);
        const Voice& v = (*voices_)[static_cast<size_t>(ch)];
        return !v.active || v.ended;
    };
    // Done before the sources are visited, so these channels can be reused in the same frame.
    std::erase_if(oneShots_, [&](int ch) {
        if (!ended(ch)) return false;
        StopVoice(ch);
        return true;
    });

    std::set<const AudioSource*> live;
    for (const AudioSource* s : audio.sources()) {
        live.insert(s);
        Tracked& t = tracked_[s];
        const bool playing = s->isPlaying() && s->clip;
        const bool serialMoved = s->playSerial() != t.serial;
        // Play() rewinds and bumps the serial; PlayOneShot() only bumps it. A serial that moved while the
        // clip went on playing from where it was is therefore a one-shot.
        const bool restarted =
            playing && serialMoved && (!t.playing || s->time() < t.time || s->clip.get() != t.clip);
        const bool oneShot = serialMoved && s->lastOneShot() && !restarted;
        const float volume = s->mute ? 0.f : s->volume * listener;

        // Stopping comes before starting, so a restarted source can take its own channel or the
        // stream again below.
        if (t.channel >= 0 && (!playing || restarted || ended(t.channel))) {
            StopVoice(t.channel);  // a halted channel forgets its panning
            t.channel = -1;
            t.pannedChannel = -1;
        }
        if (t.streamed && (!playing || restarted || StreamEnded())) {
            StopStream();
            t.streamed = false;
        }
        // The second case catches a source that began playing without a new serial. Its !t.playing
        // keeps a clip that ran out, or found no free channel, from being started again every
        // frame.
        if (restarted || (playing && t.channel < 0 && !t.streamed && !t.playing)) {
            // StartStream comes last, so it runs just when the stream is free, the pitch is within
            // 0.001 of 1 and the clip is long.
            t.streamed = !stream_ && std::abs(s->pitch - 1.f) < 1e-3f && IsLong(*s->clip) &&
                         StartStream(*s->clip, s->loop, volume);
            if (!t.streamed) t.channel = StartVoice(LoadClip(*s->clip), s->pitch, s->loop, volume);
        }
        if (t.streamed)
            Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
        if (t.channel >= 0) {
            SetVolume(t.channel, volume);
            const float pan = std::clamp(s->panStereo, -1.f, 1.f);
            // Small pan changes are skipped, but t.pan keeps the value last applied, so a slow
            // drift still gets through once it adds up to more than 0.02.
            if (t.pannedChannel != t.channel || std::abs(pan - t.pan) > 0.02f) {
                SetPan(t.channel, pan);
                t.pannedChannel = t.channel;
                t.pan = pan;
            }
            std::lock_guard lock(mutex_);
            Voice& v = (*voices_)[static_cast<size_t>(t.channel)];
            // Only the step and loop flag change, not the position, so a pitch change bends the
            // sound without a jump.
            v.step = std::clamp(static_cast<double>(s->pitch), 0.05, 4.0);
            v.loop = s->loop;
        }
        if (oneShot) {
            // One-shots aren't tracked per source: they keep the pitch and volume they start with
            // and play on if the source stops.
            int ch = StartVoice(LoadClip(*s->lastOneShot()), s->pitch, false,
                                (s->mute ? 0.f : s->volume * s->lastOneShotVolume()) * listener);
            if (ch >= 0) oneShots_.push_back(ch);
        }
        // Recorded last, as the tests above need the previous frame's values.
        t.serial = s->playSerial();
        t.playing = playing;
        t.time = s->time();
        t.clip = s->clip.get();
    }
    // Sources that went away stop.
    for (auto it = tracked_.begin(); it != tracked_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.channel >= 0) StopVoice(it->second.channel);
        if (it->second.streamed) StopStream();
        it = tracked_.erase(it);
    }
}

}  // namespace ht::frontend
