#pragma once
// Audio sources and the listener's global volume. The engine keeps the play state (so headless runs know what
// is playing); the front end, when there is one, mixes what the sources say.

#include "engine/core/Component.h"
#include "engine/platform/Resources.h"

#include <memory>
#include <vector>

namespace ht {

class AudioSource : public Component {
    HT_COMPONENT(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    // Where the sound sits between the speakers: -1 full left, 0 centre, 1 full right. Sounds placed in the
    // world set it from the listener's view of them (the engine hum of the computer cars).
    float panStereo = 0;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    double time() const { return position_; }

    // Bumped on every Play / PlayOneShot, so a mixer sees a new start even of the same clip.
    long long playSerial() const { return playSerial_; }
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }
    float lastOneShotVolume() const { return lastOneShotVolume_; }

    // Advances the play position by real seconds; a clip without a length plays until stopped.
    void Advance(double seconds);

    static void Describe(TypeBuilder<AudioSource>& t);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
    long long playSerial_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
    float lastOneShotVolume_ = 1;
};

class AudioSystem {
  public:
    // The global listener volume: 0 silences everything (pause, time-out).
    float listenerVolume = 1;
    bool listenerPaused = false;

    const std::vector<AudioSource*>& sources() const { return sources_; }
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void Tick(double realSeconds);

  private:
    std::vector<AudioSource*> sources_;
};

}  // namespace ht
