/*
 * Hooks into the car's input once per physics step and, depending on mode, either appends that
 * input to frames or overwrites it from there. Enabling attaches the hook; disabling or
 * destruction detaches it.
 */
#include "engine/vehicle/CarReplay.h"

#include "engine/vehicle/CarController.h"

namespace ht {

void CarReplay::Describe(TypeBuilder<CarReplay>& t) {
    t.Field("mode", &CarReplay::mode)
        .Field("cursor", &CarReplay::cursor)
        .Field("frames", &CarReplay::frames)
        .Op("Record", &CarReplay::Record)
        .Op("Play", &CarReplay::Play)
        .Op("Stop", &CarReplay::Stop);
}

CarReplay::~CarReplay() {
    if (car_) car_->RemoveInputHook(this);
}

void CarReplay::OnEnable() {
    car_ = gameObject().GetComponent<CarController>();
    if (car_) car_->AddInputHook(this);
}

void CarReplay::OnDisable() {
    if (car_) car_->RemoveInputHook(this);
    car_ = nullptr;
}

void CarReplay::Record() {
    frames.clear();
    cursor = 0;
    mode = Recording;
}

void CarReplay::Play() {
    cursor = 0;
    mode = Playing;
}

void CarReplay::Stop() {
    mode = Off;
}

void CarReplay::OnCarInput(CarInput& input) {
    if (mode == Recording) {
        frames.push_back(input);
    } else if (mode == Playing) {
        // After the last frame the mode stays Playing, so finished() turns true and this branch is
        // skipped on later steps until Play, Record or Stop is called.
        if (cursor < static_cast<int>(frames.size())) {
            input = frames[cursor++];
        } else if (brakeAtEnd) {
            input = CarInput{0, 0, 0, true};  // the brake pedal would back the car away
        }
    }
}

}  // namespace ht
