#pragma once
// Pitch by resampling: interleaved 16-bit stereo read at `step` source frames per output frame, with linear
// interpolation. The engine sound rises with the revolutions this way (pitch 0.6 .. 2.5) without any
// pre-rendered copies, and the pitch can change every audio buffer.

#include <cstddef>
#include <cstdint>

namespace ht::frontend {

// Fills `outFrames` frames of `out`, advancing `position` (in source frames). A looping source wraps; a
// one-off source writes silence after its end. Returns true once a one-off source has ended.
bool ResampleStereo16(const std::int16_t* src, std::size_t srcFrames, double& position, double step,
                      bool loop, std::int16_t* out, std::size_t outFrames);

}  // namespace ht::frontend
