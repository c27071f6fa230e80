/*
 * Holds one process-wide hook behind a mutex and tells it when a ShareWait's wait begins and when
 * it ends.
 */
#include "sharewait.h"

#include <mutex>

namespace plat {

namespace {

std::mutex hookMutex;

ShareWaitHook& installedHook()
{
    static ShareWaitHook hook;
    return hook;
}

void tell(bool waiting)
{
    ShareWaitHook hook;
    {
        const std::lock_guard guard(hookMutex);
        // Copied under the lock and called outside it, so the hook may itself call
        // setShareWaitHook without deadlock.
        hook = installedHook();
    }
    if (hook)
        hook(waiting);
}

} // namespace

void setShareWaitHook(ShareWaitHook hook)
{
    const std::lock_guard guard(hookMutex);
    installedHook() = std::move(hook);
}

void ShareWait::begin()
{
    if (begun_)
        return;
    begun_ = true;
    tell(true);
}

ShareWait::~ShareWait()
{
    if (begun_)
        tell(false);
}

} // namespace plat
