#pragma once
// The end of the display the windows are on: its server gone, or the
// connection closed from the server's side (a logout that ends the display
// first, xkill). The toolkit and the display library would end the process
// there and then, from inside whatever they were doing, and without the
// program's shutdown. While a DisplayEnd lives, its call runs instead, once,
// and the process then ends with the status the call gives, touching nothing
// more of the toolkit (no window is destroyed after its display is gone).
#include <functional>

#include "platform/loop/source_handle.h"

namespace vb {

class DisplayEnd {
public:
    // onEnd runs once the display is lost: from the loop, or from inside the
    // call to the display library that met the loss. Nothing of the loop runs
    // after it; it must not show anything. Off X11 nothing is watched.
    explicit DisplayEnd(std::function<int()> onEnd);
    ~DisplayEnd();
    DisplayEnd(const DisplayEnd&) = delete;
    DisplayEnd& operator=(const DisplayEnd&) = delete;

private:
    std::function<int()> onEnd_;
    // Looks at the connection before every pass of the loop, ahead of the
    // toolkit's own look.
    platform::loop::SourceHandle watch_;
};

}  // namespace vb
