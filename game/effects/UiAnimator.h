#pragma once
// A small state player for UI objects: `Play(state)` switches to a named state. A state listed in `pulse`
// swells and shrinks the object until another state is played; one listed in `bump` swells it once; any
// other state leaves it at its normal size.

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace game {

class UiAnimator : public ht::Component {
    HT_COMPONENT(UiAnimator)
  public:
    std::vector<std::string> pulse;
    std::vector<std::string> bump;
    float size = 1.1f;    // the scale at the top of a swell
    float period = 0.8f;  // seconds of one swell and shrink
    float rest = 0;       // seconds between two swells of a pulse (a still menu can idle meanwhile)
    int repeats = 0;      // swells of a pulse before it rests for good; 0: until another state is played
    std::string state;    // the state played last

    void Play(std::string name);

    static void Describe(ht::TypeBuilder<UiAnimator>& t);

  private:
    void Swell(bool again, float delay);
    int run_ = 0;
    int swells_ = 0;
};

}  // namespace game
