#pragma once
// Small sound components: the coin-pickup sound service, the sound-wide holder that survives scene loads, and
// the sound toggle button that only changes its own picture.

#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"

namespace game {

class SoundManager : public ht::Component {
    HT_COMPONENT(SoundManager)
  public:
    static SoundManager* instance;
    ht::AudioSource* sourceCoin = nullptr;

    // Plays the coin sound unless it is already playing (a pickup during the sound does not restart it).
    void CallSourceCoin();
    static void Describe(ht::TypeBuilder<SoundManager>& t) {
        t.Op("CallSourceCoin", &SoundManager::CallSourceCoin);
    }

  protected:
    void Awake() override;
    void OnDestroy() override;
};

class AudioControl : public ht::Component {
    HT_COMPONENT(AudioControl)
  public:
    static AudioControl* Instance;
    // In memory only; flipped by the sound toggle button.
    static bool enbaleSound;

    // Kept for the buttons bound to them; they do nothing.
    void OpenSound() {}
    void StopSound() {}
    void StopAllSound() {}
    static void Describe(ht::TypeBuilder<AudioControl>& t) {
        t.Op("OpenSound", &AudioControl::OpenSound)
            .Op("StopSound", &AudioControl::StopSound)
            .Op("StopAllSound", &AudioControl::StopAllSound);
    }

  protected:
    void Awake() override;
    void OnDestroy() override;
};

class buttongSoundControl : public ht::Component {
    HT_COMPONENT(buttongSoundControl)
  public:
    std::shared_ptr<ht::Sprite> sprOn;
    std::shared_ptr<ht::Sprite> sprOff;
    ht::Image* image = nullptr;

    void Press();
    static void Describe(ht::TypeBuilder<buttongSoundControl>& t) {
        t.Op("Press", &buttongSoundControl::Press);
    }

  protected:
    void OnEnable() override;

  private:
    void Show();
};

}  // namespace game
