/*
 * Counts the cores this process may run on, turns that into a thread count and hands it to the
 * driver through the environment.
 */
#include "frontend/DriverTuning.h"

#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif
#include <thread>

namespace ht::frontend {

int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
#endif
    // The standard lets this return 0 when the count is unknown.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

// 2 gives 3 and 3 gives 4; 1, or 4 and up, gives 0.
int SoftwareRasteriserThreads(int usableCores) {
    return usableCores >= 2 && usableCores <= 3 ? usableCores + 1 : 0;
}

int TuneSoftwareRasteriser() {
    if (const char* own = std::getenv("LP_NUM_THREADS"); own && *own) return 0;
    const int threads = SoftwareRasteriserThreads(UsableCores());
    if (threads <= 0) return 0;
    return setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0) == 0 ? threads : 0;
}

}  // namespace ht::frontend
