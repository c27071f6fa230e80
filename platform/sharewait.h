#pragma once
// Showing that the program waits on the share: a read or a look that a share
// refuses for a moment is tried again for up to a few seconds, and meanwhile
// the user sees that the program is busy, not hung (the application shows
// the wait cursor while a window's own thread waits, see app.h).
#include <functional>

namespace plat {

// Called with true when a wait begins and with false when it ends, on the
// thread that waits. None by default.
using ShareWaitHook = std::function<void(bool waiting)>;
void setShareWaitHook(ShareWaitHook hook);

// One retry loop's wait: begin() before its first pause; the hook hears of
// the end when the loop is left.
class ShareWait {
public:
    ShareWait() = default;
    ShareWait(const ShareWait&) = delete;
    ShareWait& operator=(const ShareWait&) = delete;
    ~ShareWait();
    void begin();

private:
    bool begun_ = false;
};

} // namespace plat
