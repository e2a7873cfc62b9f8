#pragma once
// Racing one's own best run: on the player's car, records the car at every physics step from the start of a
// run to its finish and keeps the run as the level's ghost when it is the fastest yet; drives the
// see-through car of the best run beside the player; shows on the HUD, at each split, how far ahead
// (green) or behind (red) the player is.
//
// The mode controllers call, in order: Attach once the player's car is built, Go when the clock starts,
// Mark at each split (a coin's number in the stunt mode; Progress, which marks the quarters of the route,
// in the race), and Finish at the line. Each does nothing when there is no run.
//
// Why poses and not the car's inputs: the inputs replay the same drive only in a world launched afresh (a
// level loaded again, as Retry does, ends some centimetres away); a race's computer cars, which the ghost
// must not touch, push the player's car about; and a fall puts it back by the game's rules, not by physics.
// Recorded poses show the run as it was, in every mode.

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/ghosts/GhostCar.h"
#include "game/ghosts/GhostFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GhostRun : public ht::Component {
    HT_COMPONENT(GhostRun)
  public:
    static GhostRun* instance;
    // How long a gap stays on the HUD, seconds of game time.
    static constexpr double kGapSeconds = 3;

    // Puts the run's recorder on the player's car and loads the level's ghost.
    static GhostRun* Attach(ht::World& world, ht::GameObject* player, Mode mode, int level);
    // The clock starts: recording begins and the ghost sets off.
    static void Go();
    // The player reached a split (the first time counts).
    static void Mark(int mark);
    // The quarter marks of a route (a waypoint container, start to finish and beyond) and its finish line.
    static void SetQuarterMarks(ht::GameObject* route, ht::GameObject* finishLine);
    // Metres along that route: marks quarters 1, 2 and 3 as they are passed.
    static void Progress(float metres);
    // The player is at the finish. With `keep`, the run becomes the ghost if it is the fastest.
    static void Finish(bool keep);

    static bool GhostsShown(ht::World& world);
    // Flips the stored setting and shows or hides the ghost at once.
    static void ToggleGhosts(ht::World& world);
    void ToggleSetting();

    // Races `record` from now on in place of the level's kept ghost (the runner's `ghost load`).
    void UseGhost(GhostRecord record);

    // ---- state, for the HUD, tests and the runner
    int mode() const { return mode_; }
    int level() const { return level_; }
    const std::optional<GhostRecord>& ghost() const { return ghost_; }
    const GhostRecord& recording() const { return recording_; }
    GhostCar* ghostCar() const { return car_.get(); }
    bool running() const { return startStep_ >= 0; }
    bool finished() const { return finished_; }
    // Physics steps since the start, as the player's car is drawn now (between the last two steps).
    double DrawnSteps() const;
    ht::Text* gapText = nullptr;
    std::string lastGap;        // "-1.24 s" or "+0.50 s", empty before the first split
    double lastGapSeconds = 0;  // behind the ghost (> 0) or ahead of it (< 0) at the last split

    static void Describe(ht::TypeBuilder<GhostRun>& t);

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    GhostFrame Sample() const;
    int StepsNow() const;
    void ShowGap(int stepsBehind);
    void Load();
    void ShowGhostCar();
    void ApplyVisibility();

    int mode_ = 0, level_ = 0;
    GhostRecord recording_;
    std::optional<GhostRecord> ghost_;
    std::unique_ptr<GhostCar> car_;
    long long startStep_ = -1;
    bool finished_ = false;
    float quarterMetres_ = 0;
    ht::GameObject* gapPanel_ = nullptr;  // the HUD's panel round gapText
};

// Makes a button the ghost switch of a settings panel: its caption reads "GHOST: ON" or "GHOST: OFF", and a
// press flips the stored setting.
void WireGhostToggle(ht::World& world, ht::Button& button);

}  // namespace game
