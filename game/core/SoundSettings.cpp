/*
 * Links the stored sound and control choices to the settings widgets, the audio volumes and the
 * steering. The Set functions store a scheme and recolour its icons, and the steering follows when
 * ApplyControls next reads the pref. Sound works the same way from one stored value, where 1 is on
 * and 0 is off.
 */
#include "game/core/SoundSettings.h"

#include "engine/vehicle/SteeringSettings.h"
#include "game/core/Keys.h"

namespace game {
namespace {

void SetVolumes(const SoundControlSettings& s, float music, float buttons) {
    if (s.BackGroundMusic) s.BackGroundMusic->volume = music;
    if (s.ButtonClickSound) s.ButtonClickSound->volume = buttons;
    if (s.ButtonBackSound) s.ButtonBackSound->volume = buttons;
}

void Tint(ht::Image* img, const ht::Color& c) {
    if (img) img->color = c;
}

}  // namespace

void SoundControlSettings::ColorSchemeIcons(int scheme) {
    // Buttons are the fallback: any stored value other than 1 or 2 highlights them, matching
    // ApplyControls, which then turns both wheel and tilt off.
    Tint(ButtonsControlIMG, scheme != 1 && scheme != 2 ? colorSelect : colorUnSelect);
    Tint(SteeringControlsIMG, scheme == 1 ? colorSelect : colorUnSelect);
    Tint(TiltControlsIMG, scheme == 2 ? colorSelect : colorUnSelect);
}

void SoundControlSettings::SetSteeringControls(ht::World& w) {
    w.prefs().SetInt(Keys::Controls, 1);
    ColorSchemeIcons(1);
}

void SoundControlSettings::SettiltControls(ht::World& w) {
    w.prefs().SetInt(Keys::Controls, 2);
    ColorSchemeIcons(2);
}

void SoundControlSettings::SetButtonControls(ht::World& w) {
    w.prefs().SetInt(Keys::Controls, 0);
    ColorSchemeIcons(0);
}

void SoundControlSettings::CheckSound(ht::World& w, float musicVolume) {
    // A missing value reads as 0 and mutes. Values other than 0 and 1 leave the volumes as they
    // are.
    int sound = w.prefs().GetInt(Keys::SoundControl, 0);
    if (sound == 1) {
        SetVolumes(*this, musicVolume, 1.0f);
    } else if (sound == 0) {
        SetVolumes(*this, 0, 0);
    }
}

void SoundControlSettings::ApplySound(bool on) {
    if (ImgSoundOn) ImgSoundOn->SetActive(on);
    if (ImgSoundOff) ImgSoundOff->SetActive(!on);
    if (on) {
        // Music comes back at a fixed 0.8 here, whereas CheckSound takes its level from the
        // caller.
        SetVolumes(*this, 0.8f, 1.0f);
    } else {
        SetVolumes(*this, 0, 0);
    }
}

void SoundControlSettings::SetValues(ht::World& w) {
    ColorSchemeIcons(w.prefs().GetInt(Keys::Controls, 0));
    int sound = w.prefs().GetInt(Keys::SoundControl, 0);
    if (sound == 1) {
        ApplySound(true);
    } else if (sound == 0) {
        ApplySound(false);
    }
}

bool SoundControlSettings::ToggleSound(ht::World& w, bool soundOn) {
    // The new state comes from the caller's `soundOn`, not from the pref, and is returned so the
    // caller can keep its own copy in step.
    bool now = !soundOn;
    w.prefs().SetInt(Keys::SoundControl, now ? 1 : 0);
    ApplySound(now);
    return now;
}

bool SoundControlSettings::ToggleStoredSound(ht::World& w) {
    // Any nonzero stored value counts as on, so the first toggle from it stores 0.
    return ToggleSound(w, w.prefs().GetInt(Keys::SoundControl, 0) != 0);
}

bool SoundControlSettings::ApplyControls(ht::World& w) {
    int scheme = w.prefs().GetInt(Keys::Controls, 0);
    auto& steering = ht::SteeringSettings::Of(w);
    if (scheme == 1) {
        steering.useSteeringWheel = true;
        steering.useTilt = false;
        return true;
    }
    // Both flags are written on each path, so going from wheel to tilt leaves no wheel behind. The
    // result is true for the wheel scheme only.
    steering.useSteeringWheel = false;
    steering.useTilt = scheme == 2;
    return false;
}

void SoundControlSettings::PlayClick() const {
    if (ButtonClickSound) ButtonClickSound->Play();
}

void SoundControlSettings::PlayBack() const {
    if (ButtonBackSound) ButtonBackSound->Play();
}

}  // namespace game
