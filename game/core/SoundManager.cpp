/*
 * Holds the coin sound service, the persistent audio object and the sound button's picture.
 * AudioControl destroys later copies of itself, while SoundManager lets them live and keeps the
 * first as `instance`. The button flips a static flag, so its state does not depend on any
 * AudioControl existing.
 */
#include "game/core/SoundManager.h"

#include "engine/core/World.h"

namespace game {

SoundManager* SoundManager::instance = nullptr;
AudioControl* AudioControl::Instance = nullptr;
bool AudioControl::enbaleSound = true;

void SoundManager::Awake() {
    if (!instance) instance = this;
}

void SoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundManager::CallSourceCoin() {
    if (sourceCoin && !sourceCoin->isPlaying()) sourceCoin->Play();
}

void AudioControl::Awake() {
    if (Instance && Instance != this) {
        world().Destroy(gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
}

void AudioControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void buttongSoundControl::OnEnable() {
    Show();
}

void buttongSoundControl::Show() {
    // Without an assigned image, the one on the button's own object is looked up and remembered.
    if (!image) image = gameObject().GetComponent<ht::Image>();
    if (image) image->sprite = AudioControl::enbaleSound ? sprOn : sprOff;
}

void buttongSoundControl::Press() {
    AudioControl::enbaleSound = !AudioControl::enbaleSound;
    Show();
}

}  // namespace game
