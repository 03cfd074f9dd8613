#include "platform/ui/progress_bar.h"

#include <QPainter>
#include <algorithm>

namespace vb {

ProgressBar::ProgressBar(QWidget* parent) : Control<QProgressBar>(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    // Its paint covers it whole: what lies under it is never painted for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBar::SetValue(int v) {
    if (v < minimum() || v > maximum()) throw VbError(kErrInvalidPropertyValue, "Invalid property value");
    setValue(v);
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    const qint64 range = qint64(maximum()) - minimum();
    if (range <= 0 || value() <= minimum()) return;
    const QRect inside = frame.adjusted(2, 2, -1, -1);
    const auto done = static_cast<int>(inside.width() * (qint64(value()) - minimum()) / range);
    p.fillRect(QRect(inside.left(), inside.top(), std::min(done, inside.width()), inside.height()),
               palette().highlight());
}

}  // namespace vb
