/*
 * Starts `work` on a new thread and, where it can, bars that thread from the core the starting
 * thread is on.
 */
#include "besidethread.h"

#include <pthread.h>
#include <sched.h>

namespace plat {

std::thread startBeside(std::function<void()> work)
{
    const int here = ::sched_getcpu();
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The core is kept off only when sched_getcpu succeeds, that core is among the allowed ones,
    // and another allowed core remains.
    const bool keepOff = here >= 0 && ::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_ISSET(here, &cores)
                         && CPU_COUNT(&cores) > 1;
    std::thread thread(std::move(work));
    if (keepOff) {
        CPU_CLR(here, &cores);
        ::pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);
    }
    return thread;
}

} // namespace plat
