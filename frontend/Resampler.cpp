/*
 * Steps a fractional read position through the source and blends the two frames around it; the
 * caller keeps that position between calls, so one buffer carries on where the last stopped.
 */
#include "frontend/Resampler.h"

#include <cmath>

namespace ht::frontend {

bool ResampleStereo16(const std::int16_t* src, std::size_t srcFrames, double& position, double step,
                      bool loop, std::int16_t* out, std::size_t outFrames) {
    if (srcFrames == 0) {
        for (std::size_t i = 0; i < outFrames * 2; ++i)
            out[i] = 0;
        // True for a looping source too, as there is nothing to wrap around.
        return true;
    }
    const double length = static_cast<double>(srcFrames);
    // fmod keeps the sign, hence the second one: -3 in a source of 10 becomes 7.
    if (loop && (position >= length || position < 0))
        position = std::fmod(std::fmod(position, length) + length, length);
    bool ended = false;
    for (std::size_t i = 0; i < outFrames; ++i) {
        if (!loop && position >= length) ended = true;
        if (ended) {
            out[2 * i] = out[2 * i + 1] = 0;
            continue;
        }
        auto i0 = static_cast<std::size_t>(position);
        double f = position - static_cast<double>(i0);
        std::size_t i1 = i0 + 1;
        if (i1 >= srcFrames) i1 = loop ? 0 : i0;  // the last frame holds at the end of a one-off
        for (int ch = 0; ch < 2; ++ch) {
            double a = src[2 * i0 + static_cast<std::size_t>(ch)];
            double b = src[2 * i1 + static_cast<std::size_t>(ch)];
            out[2 * i + static_cast<std::size_t>(ch)] =
                static_cast<std::int16_t>(std::lround(a + (b - a) * f));
        }
        position += step;
        if (loop && position >= length) position -= length * std::floor(position / length);
    }
    // The second test reports an end reached by the very last step, without waiting for another
    // call.
    return ended || (!loop && position >= length);
}

}  // namespace ht::frontend
