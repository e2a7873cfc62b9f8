/*
 * Paces the loop from times the caller passes in. EffectiveFrameCap merges the setting, the vsync
 * verdict and the focus into one rate, FrameLimiter turns a rate into waits, and SleepFor can
 * spend them. VsyncCheck ignores frames until Start asks for vsync. RedrawPolicy stands apart,
 * comparing picture signatures to skip draws.
 */
#include "frontend/FramePacing.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ht::frontend {

bool IsFrameCap(int fps) {
    return std::find(std::begin(kFrameCaps), std::end(kFrameCaps), fps) != std::end(kFrameCaps);
}

void FrameLimiter::SetCap(double fps) {
    const double period = fps > 0 ? 1 / fps : 0;
    // The same cap again keeps the cadence and the restart count.
    if (period == period_) return;
    period_ = period;
    due_ = -1;
    restarts_ = 0;
}

double FrameLimiter::Wait(double now) {
    if (period_ <= 0) return 0;
    if (due_ >= 0 && now > due_ + kMostBehind * period_) {
        ++restarts_;
        due_ = -1;
    }
    if (due_ < 0) due_ = now;
    const double wait = std::max(0.0, due_ - now);
    // Counts on from the due time, not from now, so lateness shortens the next wait: due at 1.000
    // with a 0.010 period, a frame ending at 1.004 waits 0 and the next is due at 1.010.
    due_ += period_;
    return wait;
}

void SleepFor(double seconds) {
    if (seconds <= 0) return;
    constexpr double kSpin = 0.0005;
    const auto freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 until = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * freq);
    if (seconds > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kSpin));
    while (SDL_GetPerformanceCounter() < until) {
    }
}

void VsyncCheck::Start(bool requested, double refreshHz) {
    state_ = requested ? State::Checking : State::Off;
    refreshHz_ = refreshHz > 0 ? refreshHz : 60;
    skipped_ = 0;
    samples_.clear();
    next_ = 0;
}

// Sorts a copy, since nth_element reorders and samples_ is a ring that next_ indexes. Needs at
// least one sample; Frame calls it only with a full ring.
double VsyncCheck::Median() const {
    std::vector<double> s = samples_;
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 2), s.end());
    return s[s.size() / 2];
}

void VsyncCheck::Frame(double interval) {
    if (state_ != State::Checking && state_ != State::Works) return;
    if (skipped_ < kSkipped) {
        ++skipped_;
        return;
    }
    if (samples_.size() < kSamples) {
        samples_.push_back(interval);
    } else {
        samples_[next_] = interval;
        next_ = (next_ + 1) % kSamples;
    }
    if (samples_.size() < kSamples) return;
    const double period = 1 / refreshHz_;
    // At 60 Hz a median of about 13.3 ms or more passes, and afterwards only one under 8.3 ms
    // fails. Ignored lasts until the next Start.
    if (state_ == State::Checking) {
        // Frames that wait for the display cannot come much faster than it refreshes. A slow scene makes
        // long frames either way, which is harmless: a cap would not bind then.
        state_ = Median() >= 0.8 * period ? State::Works : State::Ignored;
    } else if (Median() < 0.5 * period) {
        state_ = State::Ignored;  // it worked, and stopped (a mode switch, another display)
    }
}

double EffectiveFrameCap(int setting, const VsyncCheck& vsync, bool focusLost) {
    double cap = setting;
    switch (vsync.state()) {
        case VsyncCheck::State::Checking:
            if (cap <= 0 || cap < vsync.checkingCap()) cap = vsync.checkingCap();
            break;
        case VsyncCheck::State::Works:
            // At 60 Hz a setting of 57 or more lifts the cap; 30 stays.
            if (cap >= 0.95 * vsync.refreshHz()) cap = 0;  // the swaps hold the rate
            break;
        case VsyncCheck::State::Off:
        case VsyncCheck::State::Ignored:
            break;
    }
    // 0 means no cap, so a plain min would leave it unlimited.
    if (focusLost) cap = cap > 0 ? std::min(cap, kUnfocusedHz) : kUnfocusedHz;
    return cap;
}

bool RedrawPolicy::ShouldDraw(std::uint64_t picture, bool forced, double now) {
    const bool changed = !drawnOnce_ || picture != lastPicture_;
    lastFrameChanged_ = changed;
    // A forced redraw of the same picture does not count as a change, so it does not put off idle.
    if (changed) lastChange_ = now;
    if (!changed && !forced) return false;
    drawnOnce_ = true;
    lastPicture_ = picture;
    lastDraw_ = now;
    return true;
}

bool RedrawPolicy::idle(double now) const {
    return drawnOnce_ && now - lastChange_ >= kSettleSeconds && now - lastActivity_ >= kSettleSeconds;
}

}  // namespace ht::frontend
