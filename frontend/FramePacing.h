#pragma once
// Frame pacing: when the next frame may start (a frame cap where vsync does not hold the rate), whether the
// driver honours vsync, and whether a frame needs drawing at all. Everything here takes the time as seconds
// from the caller, so it behaves the same on a fake clock; SleepFor is the one part that waits.

#include <cstdint>
#include <vector>

namespace ht::frontend {

// Rates of the loop when there is little to show: an unfocused window, an idle screen (the world still
// runs its frames, so timers and callbacks go on), a minimised or hidden one (nothing is drawn).
inline constexpr double kUnfocusedHz = 20;
inline constexpr double kIdleHz = 20;
inline constexpr double kHiddenHz = 10;

// The caps the settings offer; 0 is unlimited.
inline constexpr int kFrameCaps[] = {30, 60, 120, 144, 0};
bool IsFrameCap(int fps);

// Keeps frames on a fixed cadence of 1/cap seconds. Frames over the period, one or a run of them, are made
// up by the next ones starting without a wait, so the cadence holds on average where the machine can keep
// it; lateness past kMostBehind periods (a quarter second at 60: a load, a stall, a machine that cannot
// keep up) starts a new cadence instead of hurrying the frames after it.
class FrameLimiter {
  public:
    static constexpr double kMostBehind = 15;

    void SetCap(double fps);  // <= 0: no cap
    double cap() const { return period_ > 0 ? 1 / period_ : 0; }
    // The frame's work ended at `now`: seconds to wait before the next frame starts.
    double Wait(double now);
    // The loop waited on its own (an idle or hidden window): the next frame starts a new cadence.
    void StartOver() { due_ = -1; }
    // New cadences started (lateness given up) since the cap was set.
    int restarts() const { return restarts_; }

  private:
    double period_ = 0;
    double due_ = -1;  // when the next frame may start
    int restarts_ = 0;
};

// Waits `seconds` on SDL's performance counter: sleeps all but the last half millisecond, spins that.
void SleepFor(double seconds);

// Whether swaps wait for the display. Vsync that is asked for but not honoured (software renderers on a
// virtual display, some drivers) lets frames come faster than the display's refresh; the check looks at
// the time between frames drawn back to back.
class VsyncCheck {
  public:
    enum class State { Off, Checking, Works, Ignored };
    // Vsync was just asked for (or turned off); refreshHz is the display's (<= 0: unknown, taken as 60).
    void Start(bool requested, double refreshHz);
    // Seconds between the ends of two frames drawn one after the other with no cap in between.
    void Frame(double interval);
    State state() const { return state_; }
    double refreshHz() const { return refreshHz_; }
    // The cap while checking: twice the refresh, so a swap that does not wait shows at once.
    double checkingCap() const { return refreshHz_ * 2; }

    static constexpr int kSamples = 30;
    static constexpr int kSkipped = 3;  // the first frames upload and compile

  private:
    double Median() const;
    State state_ = State::Off;
    double refreshHz_ = 60;
    int skipped_ = 0;
    std::vector<double> samples_;
    std::size_t next_ = 0;
};

// The cap the limiter holds (0: none): the setting's where vsync is off or ignored; none where vsync holds
// the rate (unless the setting is lower than the refresh); twice the refresh while vsync is being checked;
// kUnfocusedHz at most without the focus.
double EffectiveFrameCap(int setting, const VsyncCheck& vsync, bool focusLost);

// Decides, each frame, whether to draw it: a picture that has not changed is not drawn again (Run's loop
// still draws it every kRefreshSeconds, see RefreshDue), and a screen where nothing changed or happened for
// kSettleSeconds is idle: the loop then waits for events between frames instead of running at the frame
// rate.
class RedrawPolicy {
  public:
    static constexpr double kSettleSeconds = 0.5;
    static constexpr double kRefreshSeconds = 1.0;

    // `picture` is a signature of everything the frame would draw; `forced` draws it regardless (window
    // exposed or resized, a screenshot asked for).
    bool ShouldDraw(std::uint64_t picture, bool forced, double now);
    bool RefreshDue(double now) const { return now - lastDraw_ >= kRefreshSeconds; }
    // Something that may change the picture soon without having changed it yet (input, tweens running).
    void Activity(double now) { lastActivity_ = now; }
    bool idle(double now) const;
    // Whether the picture is on the move: input or tweens lately, or the last frame changed it. A moving
    // screen is drawn every frame without waiting for its signature; a single change (a clock's text ticking
    // once a second) is drawn once, and the frames after it are drawn only if they change again.
    bool moving(double now) const { return lastFrameChanged_ || now - lastActivity_ < kSettleSeconds; }

  private:
    bool drawnOnce_ = false;
    bool lastFrameChanged_ = false;
    std::uint64_t lastPicture_ = 0;
    double lastDraw_ = 0, lastChange_ = 0, lastActivity_ = -1e9;
};

}  // namespace ht::frontend
