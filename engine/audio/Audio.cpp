/*
 * Tracks what each sound source is playing and how far into the clip it is; no samples are mixed
 * here. A source registers with the world's AudioSystem in Awake and leaves in OnDestroy, so the
 * raw pointers in the list do not outlive it. Tick then advances every registered source.
 */
#include "engine/audio/Audio.h"

#include "engine/core/World.h"

#include <algorithm>

namespace ht {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("panStereo", &AudioSource::panStereo)
        .Property("isPlaying", [](const AudioSource& s) { return Value(s.isPlaying()); })
        .Property("clip", [](const AudioSource& s) { return Value(s.clip ? s.clip->name : std::string()); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    world().audio().Register(this);
}
void AudioSource::OnEnable() {
    // Runs on every enable, so a source switched off and on again restarts its clip from the
    // beginning.
    if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    world().audio().Unregister(this);
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    ++playSerial_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

// Leaves the main clip's state alone. Only the latest one-shot is kept, but the serial counts
// each.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    lastOneShot_ = std::move(oneShot);
    lastOneShotVolume_ = volumeScale;
    ++playSerial_;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || paused_ || !clip) return;
    // The floor keeps a zero or negative pitch creeping forward.
    position_ += seconds * std::max(0.01f, pitch);
    if (clip->length > 0 && position_ >= clip->length) {
        if (loop) {
            // Keeps the overshoot: 3.2 s into a 3 s clip becomes 0.2 s.
            position_ = std::fmod(position_, clip->length);
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSystem::Register(AudioSource* s) {
    // A duplicate entry would advance twice per tick.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioSystem::Tick(double realSeconds) {
    if (listenerPaused) return;
    for (AudioSource* s : sources_)
        s->Advance(realSeconds);
}

}  // namespace ht
