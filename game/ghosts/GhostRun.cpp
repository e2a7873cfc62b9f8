/*
 * Samples the player's car once per physics step into a recording and moves the stored run's car
 * alongside, both timed by the physics step counter minus startStep_. The static calls reach the
 * live component through `instance` and do nothing when it is null. Go fixes startStep_ and takes
 * the first frame, FixedUpdate adds the later ones, and Finish adds the last and may hand the
 * recording to GhostShelf. Mark and Finish compare step counts with ghost_, and LateUpdate places
 * the ghost's car for the moment being drawn.
 */
#include "game/ghosts/GhostRun.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CarTemplates.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/Keys.h"
#include "game/core/UiKit.h"
#include "game/ghosts/GhostShelf.h"
#include "game/menu/CarPaint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace pal = ui::palette;

GhostRun* GhostRun::instance = nullptr;

// `recordedSteps` reads finishStep, so it stays 0 during the run and changes only in Finish;
// `ghostTime` is 0 when there is no ghost.
void GhostRun::Describe(ht::TypeBuilder<GhostRun>& t) {
    t.Field("lastGap", &GhostRun::lastGap)
        .Field("lastGapSeconds", &GhostRun::lastGapSeconds)
        .Property("running", [](const GhostRun& g) { return ht::Value(g.running()); })
        .Property("finished", [](const GhostRun& g) { return ht::Value(g.finished()); })
        .Property("hasGhost", [](const GhostRun& g) { return ht::Value(g.ghost().has_value()); })
        .Property("ghostTime",
                  [](const GhostRun& g) { return ht::Value(g.ghost() ? g.ghost()->finishSeconds() : 0.0); })
        .Property("recordedSteps", [](const GhostRun& g) { return ht::Value(g.recording().finishStep); })
        .Op("ToggleSetting", &GhostRun::ToggleSetting);
}

void GhostRun::Awake() {
    // The first component awake holds the slot until it is destroyed; a later one does not take it
    // over.
    if (!instance) instance = this;
}

void GhostRun::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (car_ && car_->object() && !car_->object()->destroyed()) world().Destroy(*car_->object());
}

GhostRun* GhostRun::Attach(ht::World& world, ht::GameObject* player, Mode mode, int level) {
    if (!player) return nullptr;
    auto& run = player->AddComponent<GhostRun>();
    run.mode_ = static_cast<int>(mode);
    run.level_ = level;
    int car = world.prefs().GetInt(Keys::SelectedVehicle, 0);
    // A stored index outside the garage becomes car 0 before it reaches the recording and the
    // paint lookup.
    if (car < 0 || car >= ht::kCarCount) car = 0;
    run.recording_.mode = run.mode_;
    run.recording_.level = level;
    run.recording_.car = car;
    if (auto paint = StoredPaint(world, car)) {
        run.recording_.painted = true;
        run.recording_.paint = *paint;
    }
    // Without a SafeArea both HUD pointers stay null, and ShowGap then updates only lastGap and
    // lastGapSeconds.
    if (ht::GameObject* safe = world.Find("SafeArea")) {
        // Under the clock, on a panel of its own so it reads over any sky.
        auto& back = ui::Image(world, "GhostGap", *safe, ui::Anchor::At(0.5f, 1), {0, -128}, {200, 52},
                               pal::HudPanel, 18);
        run.gapText =
            &ui::Label(world, "GhostGapText", back.gameObject(), ui::Anchor::Fill(), {0, 0}, {0, 0}, "", 34);
        run.gapText->bold = true;
        back.gameObject().SetActive(false);
        run.gapPanel_ = &back.gameObject();
    }
    run.Load();
    return &run;
}

void GhostRun::Load() {
    ghost_ = GhostShelf::For(world()).Load(mode_, level_);
    ShowGhostCar();
}

void GhostRun::UseGhost(GhostRecord record) {
    ghost_ = std::move(record);
    ShowGhostCar();
}

void GhostRun::ShowGhostCar() {
    // The old object goes first, while car_ still leads to it; the world may already have
    // destroyed it, hence the checks.
    if (car_ && car_->object() && !car_->object()->destroyed()) world().Destroy(*car_->object());
    car_.reset();
    if (ghost_) car_ = std::make_unique<GhostCar>(world(), *ghost_);
    ApplyVisibility();
}

bool GhostRun::GhostsShown(ht::World& world) {
    return world.prefs().GetInt(Keys::GhostCars, 1) != 0;
}

void GhostRun::ToggleGhosts(ht::World& world) {
    world.prefs().SetInt(Keys::GhostCars, GhostsShown(world) ? 0 : 1);
    if (instance) instance->ApplyVisibility();
}

void GhostRun::ToggleSetting() {
    ToggleGhosts(world());
}

void GhostRun::ApplyVisibility() {
    bool shown = GhostsShown(world());
    if (car_) car_->SetVisible(shown);
    // Switching ghosts back on does not reopen the panel; the next gap does.
    if (!shown && gapPanel_) gapPanel_->SetActive(false);
}

int GhostRun::StepsNow() const {
    return static_cast<int>(world().time().fixedStepCount - startStep_);
}

// The car is drawn between the last two steps, so one step is taken off and the accumulator's
// share added: 10 steps done with 0.005 s left over of a 0.02 s step gives 10 - 1 + 0.25 = 9.25.
// Right after Go the sum can be negative and is held at 0.
double GhostRun::DrawnSteps() const {
    if (!running()) return 0;
    const auto& t = world().time();
    double blend = t.fixedDeltaTime > 0 ? t.fixedAccumulator / t.fixedDeltaTime : 1.0;
    return std::max(0.0, StepsNow() - 1 + std::clamp(blend, 0.0, 1.0));
}

GhostFrame GhostRun::Sample() const {
    GhostFrame f;
    // The simulated pose, never the one blended for drawing.
    if (auto* rb = gameObject().GetComponent<ht::Rigidbody>()) {
        f.position = rb->position();
        f.rotation = rb->rotation();
    } else {
        f.position = transform().position();
        f.rotation = transform().rotation();
    }
    if (auto* car = gameObject().GetComponent<ht::CarController>()) {
        for (std::size_t i = 0; i < 4; ++i) {
            const ht::WheelCollider* w = car->wheelColliders[i];
            // A missing wheel keeps its zeros, so the others stay at their own index.
            if (!w) continue;
            f.wheels[i] = {w->DrawnSuspensionLength(), w->DrawnSteerAngle(), w->angularSpeed()};
        }
    }
    return f;
}

void GhostRun::Go() {
    GhostRun* run = instance;
    if (!run || run->running()) return;
    run->startStep_ = run->world().time().fixedStepCount;
    // Frame 0 is taken here, so the recording is not empty even if Finish comes before any
    // FixedUpdate has added a frame.
    run->recording_.frames.assign(1, run->Sample());
    run->recording_.splits.clear();
}

void GhostRun::FixedUpdate() {
    if (!running() || finished_) return;
    // Before this step the car stands where the last one left it.
    int index = StepsNow() - 1;
    // A run too long to keep stops growing here. The index is -1 when this is called before the
    // counter has moved on from Go.
    if (index < 0 || index > GhostRecord::kMaxFrames) return;
    auto& frames = recording_.frames;
    // Cutting back to `index` entries makes a step sampled again replace its frame. With a start
    // at step 500, the call at 501 has index 0 and replaces the frame Go took; the call at 502
    // adds frame 1.
    frames.resize(std::min(frames.size(), static_cast<std::size_t>(index)));
    frames.push_back(Sample());
}

void GhostRun::Mark(int mark) {
    GhostRun* run = instance;
    // Progress relies on the SplitStep test, as it reports quarters already passed on each call.
    if (!run || !run->running() || run->finished_ || run->recording_.SplitStep(mark)) return;
    int step = run->StepsNow();
    run->recording_.splits.push_back({mark, step});
    // Negative means ahead: step 412 against the ghost's 430 gives -18, shown as "-0.36 s".
    if (run->ghost_)
        if (auto at = run->ghost_->SplitStep(mark)) run->ShowGap(step - *at);
}

void GhostRun::SetQuarterMarks(ht::GameObject* route, ht::GameObject* finishLine) {
    GhostRun* run = instance;
    if (!run || !route || !finishLine) return;
    // Along the route to its point nearest the finish line.
    const ht::Vec3 finish = finishLine->transform().position();
    float along = 0, best = 1e30f, atFinish = 0;
    const ht::Transform* prev = nullptr;
    for (const ht::Transform* wp : route->transform().children()) {
        if (prev) along += glm::length(wp->position() - prev->position());
        // Only the waypoints themselves are candidates, and the strict comparison keeps the
        // earlier of two equally near.
        float d = glm::length(wp->position() - finish);
        if (d < best) {
            best = d;
            atFinish = along;
        }
        prev = wp;
    }
    // Waypoints beyond the finish do not count: if the nearest one lies 200 m along, the marks
    // fall at 50, 100 and 150 m. An empty route gives 0, which turns Progress off.
    run->quarterMetres_ = atFinish / 4;
}

void GhostRun::Progress(float metres) {
    GhostRun* run = instance;
    // An infinite distance would otherwise pass all three marks at once. A jump from 40 to 130 m
    // with 50 m quarters marks 1 and 2 in the same call.
    if (!run || run->quarterMetres_ <= 0 || !std::isfinite(metres)) return;
    for (int q = 1; q <= 3; ++q)
        if (metres >= q * run->quarterMetres_) Mark(q);
}

void GhostRun::Finish(bool keep) {
    GhostRun* run = instance;
    if (!run || !run->running() || run->finished_) return;
    // Set before the range check, so a run too short or too long to keep is still over and
    // FixedUpdate stops recording.
    run->finished_ = true;
    int steps = run->StepsNow();
    if (steps < 1 || steps > GhostRecord::kMaxFrames) return;
    auto& rec = run->recording_;
    rec.finishStep = steps;
    // Leaves frames 0 to steps - 1, so the final sample lands at index `steps`: a finish at step 3
    // holds four frames. As steps is at least 1, one frame remains for back() below.
    rec.frames.resize(std::min(rec.frames.size(), static_cast<std::size_t>(steps)));
    // A frame a step could not record (none is missing in a run the world stepped) repeats the last.
    while (static_cast<int>(rec.frames.size()) < steps)
        rec.frames.push_back(rec.frames.back());
    rec.frames.push_back(run->Sample());
    if (run->ghost_) run->ShowGap(steps - run->ghost_->finishStep);
    // Keep compares with the shelf's run, which may differ from ghost_ after UseGhost. ghost_
    // itself is not replaced here.
    if (keep) GhostShelf::For(run->world()).Keep(rec);
}

void GhostRun::ShowGap(int stepsBehind) {
    double seconds = stepsBehind * static_cast<double>(GhostRecord::kStepSeconds);
    lastGapSeconds = seconds;
    // The sign is written separately from the absolute value: 25 steps behind gives "+0.50 s", and
    // a dead heat gives "0.00 s" without a sign, in the colour for good. Both fields are set even
    // when the panel stays hidden.
    lastGap = fmt::format("{}{:.2f} s", seconds > 0 ? "+" : seconds < 0 ? "-" : "", std::fabs(seconds));
    if (!gapText || !gapPanel_ || !GhostsShown(world())) return;
    gapText->text = lastGap;
    gapText->color = seconds > 0 ? pal::TextWarn : pal::TextGood;
    gapPanel_->SetActive(true);
    // A gap shown within kGapSeconds of the last one would otherwise be hidden early by the older
    // timer.
    CancelInvoke("HideGap");
    After(
        kGapSeconds, [this] { gapPanel_->SetActive(false); }, ht::TimeKind::Game, "HideGap");
}

void GhostRun::LateUpdate() {
    if (!car_ || !ghost_) return;
    // DrawnSteps is 0 until Go, so the ghost waits at its start; it goes on counting after Finish,
    // since running() stays true.
    car_->Show(*ghost_, DrawnSteps());
    car_->FadeNear(transform().position());
}

// Uses the button's "Text" child when there is one and adds a label otherwise. The listener keeps
// the world and the text by address, so both must outlive it.
void WireGhostToggle(ht::World& world, ht::Button& button) {
    ht::Transform* caption = button.transform().Find("Text");
    ht::Text* text =
        caption ? caption->gameObject().GetComponent<ht::Text>()
                : &ui::Label(world, "Text", button.gameObject(), ui::Anchor::Fill(), {0, 0}, {0, 0}, "", 26);
    auto show = [&world, text] {
        if (!text) return;
        bool on = GhostRun::GhostsShown(world);
        text->text = on ? "GHOST: ON" : "GHOST: OFF";
        text->color = on ? pal::TextGood : pal::TextWarn;
    };
    show();
    // The setting is flipped first, because `show` reads the caption's state back from the
    // preferences.
    button.AddListener([&world, show] {
        GhostRun::ToggleGhosts(world);
        show();
    });
}

}  // namespace game
