// Prints a hash of every car's pose, simulated (each physics step) and drawn (each frame), over set drives
// through the whole headless game: every stunt level with six cars on the autopilot. A change that must not
// alter the simulation (a faster scene graph, fewer bound updates) leaves every line as it was:
//
//   build-rel/bench/pose_hash > before.txt   ... change, rebuild ...   build-rel/bench/pose_hash | diff
//   before.txt -

#include "bench/StuntRun.h"
#include "engine/platform/Log.h"

#include <cstdint>
#include <cstring>
#include <iostream>

namespace {

using namespace ht;

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    void Add(const Transform& t) {
        Vec3 p = t.position();
        Quat q = t.rotation();
        float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        Add(v, sizeof v);
    }
};

// On a car: folds its pose into the hashes.
class PoseRecorder : public Component {
    HT_COMPONENT(PoseRecorder)
  public:
    Hash* simulated = nullptr;
    Hash* drawn = nullptr;

  protected:
    void FixedUpdate() override { simulated->Add(transform()); }
    void LateUpdate() override {
        drawn->Add(transform());
        // The wheel models are placed from the wheels' state each frame.
        for (Transform* c : transform().children())
            for (Transform* g : c->children())
                drawn->Add(*g);
    }
};

}  // namespace

int main() {
    Log::SetConsoleLevel(LogLevel::Warning);
    for (int level = 1; level <= 15; ++level) {
        bench::StuntRun run(level, 6);
        Hash simulated, drawn;
        for (GameObject* car : run.cars()) {
            auto& r = car->AddComponent<PoseRecorder>();
            r.simulated = &simulated;
            r.drawn = &drawn;
        }
        double time = 0;
        for (int s = 0; s < 40; ++s)
            time += run.Second();
        std::cout << fmt::format("level {:2}: {:.2f} s simulated {:016x} drawn {:016x}\n", level, time,
                                 simulated.h, drawn.h);
    }
    return 0;
}
