#include "engine/render/gl/SoftwareRaster.h"

#include <cstdlib>
#include <string>

#ifdef __linux__
#include <sched.h>
#endif

namespace engine::gl {

namespace {

constexpr int kFewestThreads = 4;

// The cores this process may run on (its affinity), or 0 when it cannot be told.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return 0;
}

}  // namespace

int SoftwareRasterThreads(int cores) { return cores > 0 && cores < kFewestThreads ? kFewestThreads : 0; }

void PrepareSoftwareRaster() {
#ifdef __linux__
    if (std::getenv("LP_NUM_THREADS")) return;
    if (const int threads = SoftwareRasterThreads(UsableCores()))
        setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

}  // namespace engine::gl
