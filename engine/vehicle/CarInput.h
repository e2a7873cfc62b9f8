#pragma once
// What a driver asks of a car in one physics step. The player's controls, the AI driver and a replay each
// write a car's CarInput; only the car's controller reads it.

namespace ht {

struct CarInput {
    float steer = 0;     // -1 full left .. 1 full right
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; held at a standstill it drives backwards
    bool handbrake = false;

    bool operator==(const CarInput&) const = default;
};

// Sees (and may replace) the input a car is about to use, once per physics step: replays record and play
// here.
class CarInputHook {
  public:
    virtual ~CarInputHook() = default;
    virtual void OnCarInput(CarInput& input) = 0;
};

}  // namespace ht
