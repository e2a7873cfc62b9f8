#pragma once
// The steering-scheme and sound settings that the menu and every mode controller carry: the rules are written
// once here, and each controller applies them to its own icons and audio sources.

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/ui/Widgets.h"

namespace game {

// Steering schemes stored under "Controls".
enum class ControlScheme { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

struct SoundControlSettings {
    // Scene references.
    ht::Image* ButtonsControlIMG = nullptr;
    ht::Image* SteeringControlsIMG = nullptr;
    ht::Image* TiltControlsIMG = nullptr;
    // Components above 1 show as full white, so the two differ only in opacity.
    ht::Color colorSelect{255, 255, 255, 1};
    ht::Color colorUnSelect{255, 255, 255, 0.3f};
    ht::GameObject* ImgSoundOn = nullptr;
    ht::GameObject* ImgSoundOff = nullptr;
    ht::AudioSource* BackGroundMusic = nullptr;
    ht::AudioSource* ButtonClickSound = nullptr;
    ht::AudioSource* ButtonBackSound = nullptr;

    void SetSteeringControls(ht::World& w);
    void SettiltControls(ht::World& w);
    void SetButtonControls(ht::World& w);
    // Colours the three scheme icons for a stored scheme (1 wheel, 2 tilt, anything else buttons).
    void ColorSchemeIcons(int scheme);

    // Mode controllers: music `musicVolume` (0.5; the derby's 0.3) and buttons 1 with sound on, all 0 with
    // sound off, other values change nothing.
    void CheckSound(ht::World& w, float musicVolume = 0.5f);
    // Scheme icons from "Controls", then the sound icons and volumes (music 0.8) from "SoundControl".
    void SetValues(ht::World& w);
    // Toggles sound; returns whether sound is now on. `soundOn` is the caller's view of the current state.
    bool ToggleSound(ht::World& w, bool soundOn);
    // The sound button of a mode's pause menu: toggles from the stored "SoundControl" (missing reads off).
    bool ToggleStoredSound(ht::World& w);
    // Shows the on or off icon and sets music 0.8 / buttons 1, or all 0.
    void ApplySound(bool on);

    // Applies "Controls" to the global steering settings; returns whether the steering wheel is in use.
    static bool ApplyControls(ht::World& w);

    void PlayClick() const;
    void PlayBack() const;
};

}  // namespace game
