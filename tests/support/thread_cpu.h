#pragma once
// The calling thread's processor time in ms: unlike the wall clock it does
// not grow with the machine's load.
#include <time.h>

namespace test_support {

inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace test_support
