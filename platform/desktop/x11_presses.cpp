#include "platform/desktop/x11_presses.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::desktop {
namespace {

// XInput 2's button-press event type.
constexpr uint16_t kXIButtonPress = 4;

// The start of an XInput 2 device event as it comes on the wire. The
// connection library keeps these 32 bytes in place (it moves only what
// follows them), and the window and button are among them.
struct XIDeviceEventStart {
    uint8_t responseType;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t eventType;
    uint16_t device;
    uint32_t time;
    uint32_t detail;
    uint32_t root;
    uint32_t event;
    uint32_t child;
};
static_assert(sizeof(XIDeviceEventStart) == 32);

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace

X11Presses::X11Presses() {
    xcb_connection_t* const c = Connection();
    if (!c) return;
    onX11_ = true;
    static const char kName[] = "XInputExtension";
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof kName - 1, kName), nullptr), &std::free);
    if (reply && reply->present) xinput_ = reply->major_opcode;
}

std::optional<X11Press> X11Presses::Read(const QByteArray& eventType, const void* message) const {
    if (!onX11_ || eventType != "xcb_generic_event_t") return std::nullopt;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_BUTTON_PRESS) {
        const auto* press = static_cast<const xcb_button_press_event_t*>(message);
        return X11Press{press->event, press->detail, press->time};
    }
    if (type != XCB_GE_GENERIC || xinput_ == 0) return std::nullopt;
    XIDeviceEventStart device{};
    std::memcpy(&device, message, sizeof device);
    if (device.extension != xinput_ || device.eventType != kXIButtonPress) return std::nullopt;
    return X11Press{device.event, device.detail, device.time};
}

}  // namespace platform::desktop
