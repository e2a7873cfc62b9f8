#pragma once
// Work the front end hands to a thread of its own while the frames go on: a font bake, a screenshot's
// encoding. The thread runs at a lower priority than the frame loop and the rasteriser's threads, so on a
// machine of two cores it takes what the frames leave over.

#include <functional>
#include <future>

namespace ht::frontend {

std::future<void> StartBackgroundWork(std::function<void()> work);

}  // namespace ht::frontend
