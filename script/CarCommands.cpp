// Runner commands for cars: hold a car's controls, hand it to the autopilot, and expect where a car is and
// how fast it goes.

#include "script/CarCommands.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "game/core/Autopilot.h"
#include "script/Runner.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <memory>

namespace ht::script {
namespace {

// Replaces a car's input with what the script holds, every physics step, until changed.
class HeldInput final : public CarInputHook {
  public:
    // Written by the drive command and copied over the car's input in OnCarInput, so a later drive
    // line changes the controls by assigning here, with no need to touch the hook itself.
    CarInput held;
    void OnCarInput(CarInput& input) override { input = held; }
};

// Remembers, by the object's instanceId, which controller got the hook and the HeldInput that was
// hooked in. The map owns the HeldInput while the car is handed only a raw pointer, so an entry
// must not be erased while its car can still call the hook.
struct Drivers {
    std::map<std::uint64_t, std::pair<CarController*, std::unique_ptr<HeldInput>>> byObject;
};

// A finite number: "nan", "inf" and values too large for a float (1e400) are refused.
std::optional<float> Number(const std::string& s) {
    // strtof stops at the first character it cannot use, so an end short of the text's end means
    // leftovers: "12x" stops at the x and is refused. Empty text needs its own test, because there
    // end already equals the end of the string.
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

void RegisterCarCommands(Runner& runner) {
    // drive and autopilot capture the same Drivers, so autopilot can drop what drive holds. The
    // shared_ptr keeps it alive in the commands after this function returns.
    auto drivers = std::make_shared<Drivers>();
    runner.AddCommand("drive", [drivers](Runner& r, const Args& a) {
        const char* usage = "usage: drive OBJECT throttle T steer S [brake B] [handbrake]";
        if (a.size() < 5 || a[1].text != "throttle" || a[3].text != "steer") return Result::Error(usage);
        GameObject* obj = r.FindObject(a[0].text);
        auto* car = obj ? obj->GetComponent<CarController>() : nullptr;
        if (!car) return Result::Error("'" + a[0].text + "' is not a car");
        // Each drive line starts from a fresh CarInput, so a brake or handbrake from an earlier
        // line does not carry over unless it is repeated.
        CarInput in;
        auto t = Number(a[2].text), s = Number(a[4].text);
        if (!t || !s || *t < 0 || *t > 1 || *s < -1 || *s > 1)
            return Result::Error("throttle is 0..1 and steer -1..1");
        in.throttle = *t;
        in.steer = *s;
        // Options may come in either order. A "brake" with no value after it fails the first test,
        // is not "handbrake" either, and so ends in the usage error.
        for (std::size_t i = 5; i < a.size(); ++i) {
            if (a[i].text == "brake" && i + 1 < a.size()) {
                auto b = Number(a[++i].text);
                if (!b || *b < 0 || *b > 1) return Result::Error("brake is 0..1");
                in.brake = *b;
            } else if (a[i].text == "handbrake") {
                in.handbrake = true;
            } else {
                return Result::Error(usage);
            }
        }
        // Reached only after the whole line has been checked, so a mistyped line leaves both the
        // autopilot and the controls held so far as they were.
        game::Autopilot::Release(*obj);  // held controls take the car back from the autopilot
        auto& slot = drivers->byObject[obj->instanceId()];
        // operator[] makes an empty slot on the first drive of an object, and the hook is added
        // then. A repeated drive of the same controller skips this block and only replaces the
        // held values, which keeps the hook from being added twice.
        if (!slot.second || slot.first != car) {
            slot.first = car;
            slot.second = std::make_unique<HeldInput>();
            car->AddInputHook(slot.second.get());
        }
        slot.second->held = in;
        return Result::Ok();
    });
    runner.AddCommand("autopilot", [drivers](Runner& r, const Args& a) {
        const char* usage = "usage: autopilot OBJECT [on|off] [speed KMH]";
        if (a.empty()) return Result::Error(usage);
        // Without "on" or "off" the command engages. If both are given the last one wins, and a
        // speed given along with "off" is checked but not used.
        bool on = true;
        std::optional<float> cruise;
        for (std::size_t i = 1; i < a.size(); ++i) {
            if (a[i].text == "on" || a[i].text == "off") {
                on = a[i].text == "on";
            } else if (a[i].text == "speed" && i + 1 < a.size()) {
                // The increment inside the index takes the value along with the word "speed", so
                // the loop does not read the number as an option of its own.
                cruise = Number(a[++i].text);
                if (!cruise || *cruise <= 0 || *cruise > 1000)
                    return Result::Error("the speed is 1..1000 km/h");
            } else {
                return Result::Error(usage);
            }
        }
        GameObject* obj = r.FindObject(a[0].text);
        if (!obj || !obj->GetComponent<CarController>())
            return Result::Error("'" + a[0].text + "' is not a car");
        // Switching off only releases the autopilot. Controls held by drive stay hooked, since the
        // removal below is reached only when engaging.
        if (!on) {
            game::Autopilot::Release(*obj);
            return Result::Ok();
        }
        // Held controls would override the driver.
        if (auto it = drivers->byObject.find(obj->instanceId()); it != drivers->byObject.end()) {
            // The stored pointer is compared with the object's present controller before it is
            // used, and is followed only if they match. The hook must come off before the erase,
            // which destroys the HeldInput the car points to.
            if (it->second.first == obj->GetComponent<CarController>())
                it->second.first->RemoveInputHook(it->second.second.get());
            drivers->byObject.erase(it);
        }
        std::string error;
        // The held controls are already gone here, so they stay dropped even when Engage refuses
        // and its reason is returned as the error.
        if (!game::Autopilot::Engage(*obj, cruise, error)) return Result::Error(error);
        return Result::Ok();
    });
    runner.AddExpect("position", [](Runner& r, const Args& a) {
        // position OBJECT near X Y Z within D | position OBJECT near OTHER within D
        GameObject* obj = a.empty() ? nullptr : r.FindObject(a[0].text);
        if (a.size() < 4 || a[1].text != "near")
            return Result::Error("usage: expect position OBJECT near X Y Z within D");
        // Tested after the word count, because with no words at all obj is null too and a[0] would
        // not exist.
        if (!obj) return Result::Error("no object '" + a[0].text + "'");
        Vec3 target;
        std::size_t at;
        // The word count tells the two forms apart: seven words carry three coordinates, five
        // carry the name of another object. Each branch sets at to the index of D, 6 or 4, so the
        // distance is read in one place below.
        if (a.size() == 7 && a[5].text == "within") {
            auto x = Number(a[2].text), y = Number(a[3].text), z = Number(a[4].text);
            if (!x || !y || !z) return Result::Error("X Y Z must be numbers");
            target = {*x, *y, *z};
            at = 6;
        } else if (a.size() == 5 && a[3].text == "within") {
            GameObject* other = r.FindObject(a[2].text);
            if (!other) return Result::Error("no object '" + a[2].text + "'");
            // Takes the other object's position at the moment the line runs.
            target = other->transform().position();
            at = 4;
        } else {
            return Result::Error("usage: expect position OBJECT near X Y Z within D");
        }
        auto d = Number(a[at].text);
        if (!d || *d < 0) return Result::Error("the distance must be a number");
        Vec3 p = obj->transform().position();
        float dist = glm::distance(p, target);
        // The limit is inclusive, so a D of 0 passes only when the computed distance is exactly 0.
        // A miss is a Fail, while a line that cannot be checked is an Error.
        if (dist <= *d) return Result::Ok();
        return Result::Fail(fmt::format(
            "expected {} within {} of ({:.2f}, {:.2f}, {:.2f}), found ({:.2f}, {:.2f}, {:.2f}), {:.2f} away",
            a[0].text, *d, target.x, target.y, target.z, p.x, p.y, p.z, dist));
    });
    // Shared by expect speed and print speed. Reads a[0] unchecked, so the caller must check the
    // word count first. On success v holds a double, which both callers rely on in
    // std::get<double>; on false only e is set.
    auto speed = [](Runner& r, const Args& a, Value& v, std::string& e) {
        GameObject* obj = r.FindObject(a[0].text);
        if (!obj) {
            e = "no object '" + a[0].text + "'";
            return false;
        }
        // The controller is asked first, so an object with both components reports the car's own
        // speed and not the one worked out from its body.
        if (auto* car = obj->GetComponent<CarController>()) {
            v = static_cast<double>(car->speedKmh());
        } else if (auto* rb = obj->GetComponent<Rigidbody>()) {
            // Length of the whole velocity vector, vertical part included, times 3.6 to turn
            // metres per second into km/h: a length of 10 gives 36.
            v = static_cast<double>(glm::length(rb->velocity) * 3.6f);
        } else {
            e = "'" + a[0].text + "' has no body";
            return false;
        }
        return true;
    };
    runner.AddExpect("speed", [speed](Runner& r, const Args& a) {
        if (a.size() != 3 || !Runner::IsOperator(a[1].text))
            return Result::Error("usage: expect speed OBJECT OP KMH");
        Value v;
        std::string e;
        if (!speed(r, a, v, e)) return Result::Error(e);
        std::string why;
        // No value from Compare means the two sides cannot be compared, such as "< fast", and is
        // an Error. A false one is a comparison that was made and not met.
        auto ok = Runner::Compare(v, a[1].text, a[2], &why);
        if (!ok) return Result::Error(why);
        if (*ok) return Result::Ok();
        return Result::Fail(fmt::format("expected speed of {} {} {} km/h, found {:.1f}", a[0].text, a[1].text,
                                        a[2].text, std::get<double>(v)));
    });
    runner.AddPrint("speed", [speed](Runner& r, const Args& a) {
        if (a.size() != 1) return Result::Error("usage: print speed OBJECT");
        Value v;
        std::string e;
        if (!speed(r, a, v, e)) return Result::Error(e);
        r.out() << fmt::format("{:.1f}", std::get<double>(v)) << "\n";
        return Result::Ok();
    });
    runner.AddPrint("position", [](Runner& r, const Args& a) {
        if (a.size() != 1) return Result::Error("usage: print position OBJECT");
        GameObject* obj = r.FindObject(a[0].text);
        if (!obj) return Result::Error("no object '" + a[0].text + "'");
        Vec3 p = obj->transform().position();
        r.out() << fmt::format("{:.2f} {:.2f} {:.2f}", p.x, p.y, p.z) << "\n";
        return Result::Ok();
    });
}

}  // namespace ht::script
