// Runner commands for ghosts: load a ghost file (and race it, when a level is running), save the level's
// kept ghost to a file, and expect where a loaded ghost is at a time after its start.
//   ghost load FILE
//   ghost save FILE
//   expect ghost at SECONDS near X Y Z within D     (or near OBJECT within D)
//   print ghost [at SECONDS]

#include "game/ghosts/GhostRun.h"
#include "game/ghosts/GhostShelf.h"
#include "script/Runner.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>

namespace ht::script {
namespace {

// The whole word has to be a finite float: "1.5s" is refused because strtof stops before the s,
// and 1e400 because it overflows to infinity.
std::optional<float> Number(const std::string& s) {
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// Adds the ghost command, the expectation and the print, which share one loaded ghost. The
// expectation and the print need an earlier successful "ghost load"; saving does not, as it takes
// its ghost from the shelf.
void RegisterGhostCommands(Runner& runner) {
    // Empty until the first load succeeds. The shared_ptr itself is never null, so the tests below
    // look at the optional inside it with one star, and two stars reach the record.
    auto loaded = std::make_shared<std::optional<game::GhostRecord>>();
    runner.AddCommand("ghost", [loaded](Runner& r, const Args& a) {
        const char* usage = "usage: ghost load FILE | ghost save FILE";
        if (a.size() != 2) return Result::Error(usage);
        if (a[0].text == "load") {
            std::string why;
            auto record = game::GhostShelf::ReadFile(a[1].text, why);
            // The copy has to come before the move into UseGhost, or the script would keep a
            // moved-from record. A refused file returns earlier, so the ghost loaded before it
            // stays in place.
            if (!record) return Result::Error(fmt::format("ghost file {} is refused: {}", a[1].text, why));
            *loaded = *record;
            if (game::GhostRun::instance) game::GhostRun::instance->UseGhost(std::move(*record));
            return Result::Ok();
        }
        if (a[0].text == "save") {
            game::GhostRun* run = game::GhostRun::instance;
            if (!run) return Result::Error("no level is running");
            // The running level picks which ghost is saved, by its mode and level. A ghost brought
            // in by "ghost load" is not consulted here.
            auto kept = game::GhostShelf::For(r.world()).Load(run->mode(), run->level());
            if (!kept) return Result::Error("the level has no ghost yet");
            std::string why;
            if (!game::GhostShelf::WriteFileAtomically(a[1].text, game::EncodeGhost(*kept), why))
                return Result::Error(why);
            return Result::Ok();
        }
        return Result::Error(usage);
    });
    runner.AddExpect("ghost", [loaded](Runner& r, const Args& a) {
        // ghost at SECONDS near X Y Z within D | ghost at SECONDS near OBJECT within D
        const char* usage = "usage: expect ghost at SECONDS near X Y Z within D";
        // Six words is the shorter form, so past this test a[0] to a[5] exist and both branches
        // can read their words.
        if (a.size() < 6 || a[0].text != "at" || a[2].text != "near") return Result::Error(usage);
        auto t = Number(a[1].text);
        std::optional<float> d;
        Vec3 target;
        // Eight words carry coordinates and six an object name. The position of "within" is
        // checked as well, so a line of the right length but the wrong shape gets the usage text.
        if (a.size() == 8 && a[6].text == "within") {
            auto x = Number(a[3].text), y = Number(a[4].text), z = Number(a[5].text);
            if (!x || !y || !z) return Result::Error(usage);
            target = {*x, *y, *z};
            d = Number(a[7].text);
        } else if (a.size() == 6 && a[4].text == "within") {
            GameObject* other = r.FindObject(a[3].text);
            if (!other) return Result::Error("no object '" + a[3].text + "'");
            // The object's position now, not at the ghost's time: SECONDS moves only the ghost.
            target = other->transform().position();
            d = Number(a[5].text);
        } else {
            return Result::Error(usage);
        }
        // Both branches leave d unchecked, so a bad distance is caught here together with a bad or
        // negative time. Only after that does a missing ghost matter.
        if (!t || !d || *t < 0 || *d < 0) return Result::Error(usage);
        if (!*loaded) return Result::Error("no ghost file is loaded (ghost load FILE)");
        // GhostPoseAt takes a position counted in recording steps, so seconds are divided by the
        // step length. The quotient is not rounded here, so a time between two steps is passed on
        // as a fraction.
        Vec3 p = game::GhostPoseAt(**loaded, *t / game::GhostRecord::kStepSeconds).position;
        float dist = glm::distance(p, target);
        if (dist <= *d) return Result::Ok();
        return Result::Fail(
            fmt::format("expected the ghost at {} s within {} of ({:.2f}, {:.2f}, {:.2f}), found ({:.2f}, "
                        "{:.2f}, {:.2f}), "
                        "{:.2f} away",
                        *t, *d, target.x, target.y, target.z, p.x, p.y, p.z, dist));
    });
    runner.AddPrint("ghost", [loaded](Runner& r, const Args& a) {
        // With no words it prints a summary of the record, with "at SECONDS" the position at that
        // time. Both need a loaded ghost.
        if (a.empty()) {
            if (!*loaded) return Result::Error("no ghost file is loaded (ghost load FILE)");
            const auto& g = **loaded;
            r.out() << fmt::format("mode {} level {} car {} time {:.2f} frames {} splits {}", g.mode, g.level,
                                   g.car, g.finishSeconds(), g.frames.size(), g.splits.size())
                    << "\n";
            return Result::Ok();
        }
        if (a.size() == 2 && a[0].text == "at") {
            auto t = Number(a[1].text);
            if (!t || *t < 0) return Result::Error("usage: print ghost at SECONDS");
            if (!*loaded) return Result::Error("no ghost file is loaded (ghost load FILE)");
            // The same conversion as in the expectation, so a printed position can be used as the
            // X Y Z of an expect line at the same time.
            Vec3 p = game::GhostPoseAt(**loaded, *t / game::GhostRecord::kStepSeconds).position;
            r.out() << fmt::format("{:.2f} {:.2f} {:.2f}", p.x, p.y, p.z) << "\n";
            return Result::Ok();
        }
        return Result::Error("usage: print ghost [at SECONDS]");
    });
}

}  // namespace ht::script
