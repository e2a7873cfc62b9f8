/*
 * Runs the function on a new thread at nice 10; destroying the returned future waits for it to
 * finish.
 */
#include "frontend/BackgroundWork.h"

#include <sys/resource.h>
#include <unistd.h>

namespace ht::frontend {

std::future<void> StartBackgroundWork(std::function<void()> work) {
    return std::async(std::launch::async, [work = std::move(work)] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        work();
    });
}

}  // namespace ht::frontend
