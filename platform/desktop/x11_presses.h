#pragma once
// Pointer-button presses read from the X connection's own events, before the
// toolkit turns them into mouse events (or drops them). The toolkit takes the
// pointer through the XInput 2 extension where the server has it, else
// through the core protocol; both are read.
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace platform::desktop {

struct X11Press {
    // The X window the press went to.
    uint32_t window = 0;
    // 1 left, 2 middle, 3 right, 4 and up the wheel and extra buttons.
    uint32_t button = 0;
    // The server's time of the press: the same press reported for more than
    // one input device carries the same time.
    uint32_t time = 0;
};

class X11Presses {
public:
    // Asks the display once which events its input extension sends; off X11
    // nothing is read.
    X11Presses();

    // The press that a native event (as a native event filter gets it) is,
    // if it is one.
    std::optional<X11Press> Read(const QByteArray& eventType, const void* message) const;

private:
    bool onX11_ = false;
    // The input extension's major opcode; 0 when the server lacks it.
    uint8_t xinput_ = 0;
};

}  // namespace platform::desktop
