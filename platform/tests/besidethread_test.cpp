#include "platform/besidethread.h"

#include <gtest/gtest.h>
#include <future>
#include <sched.h>

// The work runs, on a thread kept off one core of those the process may use
// (the starting thread's) when there are several.
TEST(BesideThread, RunsOffTheStartingCore)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::promise<void> started;
    int cores = 0;
    std::thread thread = plat::startBeside([&cores, go = started.get_future().share()] {
        go.wait();
        cpu_set_t own;
        CPU_ZERO(&own);
        if (::sched_getaffinity(0, sizeof own, &own) == 0)
            cores = CPU_COUNT(&own);
    });
    started.set_value();
    thread.join();
    const int all = CPU_COUNT(&allowed);
    EXPECT_EQ(cores, all > 1 ? all - 1 : all);
}
