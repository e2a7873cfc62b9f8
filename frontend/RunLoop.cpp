// Run: the front end's loop for a player. Frames start on the limiter's cadence; an idle screen waits for
// events between frames at a low rate, a hidden window at a lower one without drawing.
#include "engine/platform/Log.h"
#include "frontend/FrontendImpl.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace ht::frontend {

namespace {

// Until `until` (NowSeconds) or the first event, whichever comes first; the event stays queued.
void WaitForEvents(double until) {
    const double left = until - NowSeconds();
    if (left <= 0) return;
    SDL_WaitEventTimeout(nullptr, std::max(1, static_cast<int>(std::ceil(left * 1000))));
}

}  // namespace

int Run(World& world, const FrontendOptions& options) {
    // The renderer's and the sound's threads would each get a heap arena of their own, most of it touched
    // once and kept: two arenas hold the menu about 3 MB lower at the same speed. Set before the window
    // starts those threads.
    mallopt(M_ARENA_MAX, 2);
    FrontendOptions opts = options;
    const bool screenshotRun = opts.screenshotFrames > 0 && !opts.screenshotPath.empty();
    if (screenshotRun && opts.fixedDeltaTime <= 0) opts.fixedDeltaTime = 1.f / 60.f;
    auto impl = std::make_unique<Frontend::Impl>(world, opts);
    if (!impl->Open()) return kExitNoWindow;
    Frontend::Impl& fe = *impl;
    fe.paced = !screenshotRun;
    double last = NowSeconds();
    double previousEnd = -1;  // when the last frame drawn ended, if the one before this was drawn
    for (int frame = 1;; ++frame) {
        const double start = NowSeconds();
        const float real = frame == 1 ? 1.f / 60.f : static_cast<float>(start - last);
        last = start;
        const bool lastShot = screenshotRun && frame == opts.screenshotFrames;
        if (lastShot) fe.captureNext = true;
        // A screenshot run draws every frame, unpaced: its pictures depend on the frame count alone.
        const bool go =
            fe.Step(opts.fixedDeltaTime > 0 ? opts.fixedDeltaTime : real,
                    screenshotRun ? Frontend::Impl::DrawMode::Always : Frontend::Impl::DrawMode::Paced);
        if (lastShot) {
            auto px = std::move(fe.captured);
            if (!px || !SavePng(opts.screenshotPath, *px)) return kExitScreenshotFailed;
            Log::Info("Screenshot of frame {} saved to {}", frame, opts.screenshotPath.string());
            return kExitOk;
        }
        if (!go) return kExitOk;
        if (screenshotRun) continue;

        const double now = NowSeconds();
        if (fe.hidden || fe.redraw.idle(now)) {
            WaitForEvents(start + 1 / (fe.hidden ? kHiddenHz : kIdleHz));
            previousEnd = -1;
            fe.idleWaited = true;
            fe.limiter.StartOver();
            continue;
        }
        // Two frames drawn back to back, with no cap that binds in between, tell whether swaps wait.
        if (fe.drewLast && previousEnd > 0) fe.vsyncCheck.Frame(now - previousEnd);
        previousEnd = fe.drewLast ? now : -1;
        fe.limiter.SetCap(fe.FrameCap());
        SleepFor(fe.limiter.Wait(now));
    }
}

}  // namespace ht::frontend
