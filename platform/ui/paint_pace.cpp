#include "platform/ui/paint_pace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace vb {

namespace {

// How long after the user's last action the window paints at once.
constexpr qint64 kAfterInputMs = 500;

// The user acting on one of the window's controls.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Enter:
        case QEvent::Leave:
            return true;
        default:
            return false;
    }
}

// The user moving, sizing, minimising or restoring the window itself.
bool IsWindowChange(QEvent::Type type) {
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange;
}

}  // namespace

PaintPace::PaintPace(QWidget& window, int paceMs) : window_(&window), pace_(paceMs) {
    due_.setSingleShot(true);
    QObject::connect(&due_, &QTimer::timeout, this, [this] { PaintWaiting(); });
    // The window's requests to paint pass here, and every event of its
    // controls, to see the user acting in it.
    QCoreApplication::instance()->installEventFilter(this);
}

PaintPace::~PaintPace() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (waiting_) PaintWaiting();
}

qint64 PaintPace::UntilDue() const {
    // The first painting is due at once.
    return sincePaint_.isValid() ? std::max<qint64>(0, pace_ - sincePaint_.elapsed()) : 0;
}

bool PaintPace::PaintAllowed() const {
    return passing_ || UntilDue() == 0 || (sinceInput_.isValid() && sinceInput_.elapsed() < kAfterInputMs);
}

bool PaintPace::eventFilter(QObject* watched, QEvent* event) {
    if (!window_ || !watched->isWidgetType()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::UpdateRequest && watched == window_) {
        if (PaintAllowed()) {
            waiting_ = false;
            due_.stop();
            sincePaint_.restart();
            // The changes waiting for this painting are made first, so that they paint too.
            MakeChanges();
            return false;
        }
        waiting_ = true;
        if (!due_.isActive()) due_.start(static_cast<int>(UntilDue()));
        return true;
    }
    const bool acted = watched == window_
                           ? IsInput(type) || IsWindowChange(type)
                           : IsInput(type) && window_->isAncestorOf(static_cast<QWidget*>(watched));
    if (acted) {
        sinceInput_.restart();
        // What waits is painted with the user's action.
        if (waiting_) due_.start(0);
    }
    return false;
}

void PaintPace::WhenPainting(std::function<void()> change, const void* owner) {
    if (!waiting_ && PaintAllowed()) {
        change();
        return;
    }
    const auto same =
        std::find_if(changes_.begin(), changes_.end(), [owner](const auto& c) { return c.first == owner; });
    if (same != changes_.end())
        same->second = std::move(change);
    else
        changes_.emplace_back(owner, std::move(change));
    waiting_ = true;
    if (!due_.isActive()) due_.start(static_cast<int>(UntilDue()));
}

void PaintPace::MakeChanges() {
    for (const auto& [owner, change] : std::exchange(changes_, {})) change();
}

void PaintPace::PaintWaiting() {
    if (!window_ || !waiting_) return;
    MakeChanges();
    const QScopedValueRollback passing(passing_, true);
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
}

}  // namespace vb
