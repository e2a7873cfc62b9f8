#pragma once
// Records the CarInput its car uses every physics step, and plays a recording back into the car in place
// of whoever else writes its input. The same recording on the same start gives the same drive.

#include "engine/core/Component.h"
#include "engine/vehicle/CarInput.h"

#include <vector>

namespace ht {

class CarController;

class CarReplay : public Component, public CarInputHook {
    HT_COMPONENT(CarReplay)
  public:
    enum Mode { Off = 0, Recording = 1, Playing = 2 };
    ~CarReplay() override;

    int mode = Off;
    std::vector<CarInput> frames;
    int cursor = 0;  // next frame to play
    // When playback runs out: hold the car with the handbrake (true) or hand back to the other writers.
    bool brakeAtEnd = true;

    static void Describe(TypeBuilder<CarReplay>& t);

    void Record();  // starts a fresh recording
    void Play();    // plays `frames` from the start
    void Stop();
    bool finished() const { return mode == Playing && cursor >= static_cast<int>(frames.size()); }

    void OnCarInput(CarInput& input) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    CarController* car_ = nullptr;
};

}  // namespace ht
