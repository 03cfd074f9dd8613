#include "platform/ui/display_end.h"

// Qt before Xlib, whose macros (Bool, Status) Qt's headers refuse to follow.
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <glib.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace vb {
namespace {

DisplayEnd* gWatching = nullptr;
Display* gDisplay = nullptr;
std::function<int()>* gOnEnd = nullptr;
bool gEnding = false;
XIOErrorHandler gPreviousHandler = nullptr;

[[noreturn]] void EndProcess() {
    gEnding = true;
    const int status = (*gOnEnd)();
    std::fflush(nullptr);
    // No exit handler and no destructor runs: they would reach the toolkit,
    // whose display is gone.
    ::_exit(status);
}

// The display library's word that its connection broke. A second word, from
// a call made while the program ends, only makes that call fail.
int OnIOError(Display*) {
    if (!gEnding) EndProcess();
    return 0;
}

void KeepRunning(Display*, void*) {}

struct ConnectionWatch {
    GSource source;
    xcb_connection_t* connection;
};

gboolean Broken(GSource* source) {
    return xcb_connection_has_error(reinterpret_cast<ConnectionWatch*>(source)->connection) != 0;
}

gboolean Prepare(GSource* source, gint* timeout) {
    *timeout = -1;
    return Broken(source);
}

gboolean Dispatch(GSource*, GSourceFunc, gpointer) {
    if (!gEnding) EndProcess();
    return G_SOURCE_REMOVE;
}

GSourceFuncs gWatchFuncs = {Prepare, Broken, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

DisplayEnd::DisplayEnd(std::function<int()> onEnd) : onEnd_(std::move(onEnd)) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // An X11 platform with a display (the offscreen one may have none).
    if (!x11 || !x11->display() || !x11->connection() || gWatching) return;
    gWatching = this;
    gDisplay = x11->display();
    gOnEnd = &onEnd_;
    // The library's handler would end the process once it returns; the
    // program's never returns but by a second word.
    gPreviousHandler = XSetIOErrorHandler(OnIOError);
    XSetIOErrorExitHandler(gDisplay, KeepRunning, nullptr);
    // The toolkit ends the process when it finds the connection broken at
    // the start of a pass: this watch finds it first.
    GSource* source = g_source_new(&gWatchFuncs, sizeof(ConnectionWatch));
    reinterpret_cast<ConnectionWatch*>(source)->connection = x11->connection();
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_attach(source, nullptr);
    watch_ = platform::loop::SourceHandle(source);
}

DisplayEnd::~DisplayEnd() {
    if (gWatching != this) return;
    watch_.Reset();
    XSetIOErrorHandler(gPreviousHandler);
    XSetIOErrorExitHandler(gDisplay, nullptr, nullptr);  // the library's own again
    gWatching = nullptr;
    gDisplay = nullptr;
    gOnEnd = nullptr;
}

}  // namespace vb
