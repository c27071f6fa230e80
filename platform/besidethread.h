#pragma once
// Work that runs beside the thread that starts it. A system may start a new
// thread on the core of the thread that made it and move it elsewhere only
// later, so that both share one core meanwhile; this thread is kept off the
// starting thread's core from the start (on a machine of one core, it runs
// where it can).
#include <functional>
#include <thread>

namespace plat {

std::thread startBeside(std::function<void()> work);

} // namespace plat
