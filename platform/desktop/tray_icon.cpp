#include "platform/desktop/tray_icon.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace platform::desktop {
namespace {

// The activation a press of pointer button makes (none for the wheel).
std::optional<QSystemTrayIcon::ActivationReason> PressReason(uint32_t button) {
    switch (button) {
        case 1:
            return QSystemTrayIcon::Trigger;
        case 2:
            return QSystemTrayIcon::MiddleClick;
        case 3:
            return QSystemTrayIcon::Context;
        default:
            return std::nullopt;
    }
}

// The program's top-level window with native window id, if any.
const QWidget* TopLevelWithId(WId id) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == id) return w;
    return nullptr;
}

}  // namespace

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
    QCoreApplication::instance()->installNativeEventFilter(&blockedPresses_);
}

TrayIcon::~TrayIcon() {
    if (QCoreApplication* const app = QCoreApplication::instance())
        app->removeNativeEventFilter(&blockedPresses_);
    icon_.hide();
}

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::add(const QIcon& icon, const QString& tip) {
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    // Shown even without a tray: Qt puts it there if a tray starts later.
    icon_.show();
    return available();
}

bool TrayIcon::modify(const QIcon& icon, const QString& tip) {
    icon_.setIcon(icon);
    icon_.setToolTip(tip);
    return icon_.isVisible() && available();
}

void TrayIcon::remove() { icon_.hide(); }

bool TrayIcon::added() const { return icon_.isVisible(); }
QString TrayIcon::tip() const { return icon_.toolTip(); }
QIcon TrayIcon::icon() const { return icon_.icon(); }

bool TrayIcon::BlockedPresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Blocked: an application-modal window is open, and no pop-up menu takes
    // the input.
    const QWidget* const modal = QApplication::activeModalWidget();
    if (!modal || modal->windowModality() != Qt::ApplicationModal || QApplication::activePopupWidget())
        return false;
    const std::optional<X11Press> press = presses_.Read(eventType, message);
    if (!press) return false;
    // The icon's window is the one of the program that lies where the icon is.
    const QWidget* const window = TopLevelWithId(press->window);
    if (!window || !tray_.icon_.isVisible() ||
        QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) != tray_.icon_.geometry())
        return false;
    const std::optional<QSystemTrayIcon::ActivationReason> reason = PressReason(press->button);
    if (!reason || lastTime_ == press->time) return false;
    lastTime_ = press->time;
    // Answered from the loop, as the toolkit's own clicks are, not inside the
    // window system's event; dropped if a menu has opened meanwhile, since
    // the press then was the menu's. The toolkit still sees the press and
    // drops it, as it drops all input to a blocked window: its own record of
    // the pointer and of the time stays whole.
    QMetaObject::invokeMethod(
        &tray_,
        [tray = &tray_, r = *reason] {
            if (!QApplication::activePopupWidget()) tray->onActivated(r);
        },
        Qt::QueuedConnection);
    return false;
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // Qt reports a finished click; the window expects the press and the release.
    // A handler may destroy this object (Quit from the menu), hence the guard.
    const QPointer<TrayIcon> alive(this);
    const auto click = [&](int pressed, int released) {
        emit mouseMessage(pressed);
        if (alive) emit mouseMessage(released);
    };
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            click(kTrayLeftButtonDown, kTrayLeftButtonUp);
            break;
        case QSystemTrayIcon::DoubleClick:
            click(kTrayLeftButtonDoubleClick, kTrayLeftButtonUp);
            break;
        case QSystemTrayIcon::Context:
            click(kTrayRightButtonDown, kTrayRightButtonUp);
            break;
        case QSystemTrayIcon::MiddleClick:
            click(kTrayMiddleButtonDown, kTrayMiddleButtonUp);
            break;
        case QSystemTrayIcon::Unknown:
            break;
    }
}

}  // namespace platform::desktop
