#include "platform/ui/tab_frame.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTabBar>

namespace vb {

TabFrame::TabFrame(QTabBar& bar, TabOption option) : QWidget(&bar), bar_(bar), option_(std::move(option)) {
    // It paints every pixel of its rectangle, so nothing below it is painted
    // for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicks and the mouse's hovering belong to the tab below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TabFrame::Show(int tab, const QIcon& picture) {
    const bool moved = tab != tab_;
    tab_ = tab;
    picture_ = picture;
    if (moved) Follow();
    update();
}

void TabFrame::End() {
    tab_ = -1;
    picture_ = QIcon();
    Forget();
    hide();
}

void TabFrame::Follow() {
    if (tab_ < 0) return;
    Forget();
    setGeometry(PictureRect(option_(tab_)));
    show();
}

void TabFrame::TabInserted(int i) {
    if (tab_ >= 0 && i <= tab_) ++tab_;
    Follow();
}

void TabFrame::TabRemoved(int i) {
    if (i == tab_) End();
    if (i < tab_) --tab_;
    Follow();
}

void TabFrame::Forget() { painted_.clear(); }

QRect TabFrame::PictureRect(const QStyleOptionTab& option) const {
    // The style sets a tab's picture 4 pixels before its text, centred on the
    // text's height; the text's rectangle is the style's own answer.
    const QRect text =
        QStyle::visualRect(option.direction, option.rect,
                           bar_.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar_));
    const QSize room =
        option.iconSize.isValid()
            ? option.iconSize
            : QSize(1, 1) * bar_.style()->pixelMetric(QStyle::PM_SmallIconSize, &option, &bar_);
    const QSize shown = picture_.actualSize(room).boundedTo(room);
    const QRect logical(text.left() - 4 - shown.width() + (room.width() - shown.width()) / 2,
                        text.center().y() - shown.height() / 2, shown.width(), shown.height());
    return QStyle::visualRect(option.direction, option.rect, logical);
}

const QPixmap& TabFrame::Painted() {
    QPixmap& painted = painted_[picture_.cacheKey()];
    if (!painted.isNull()) return painted;
    // The tab as the bar paints it, with this picture, seen through this
    // widget's rectangle.
    QStyleOptionTab option = option_(tab_);
    option.icon = picture_;
    if (!(option.state & QStyle::State_Enabled)) option.palette.setCurrentColorGroup(QPalette::Disabled);
    const qreal ratio = devicePixelRatioF();
    painted = QPixmap(size() * ratio);
    painted.setDevicePixelRatio(ratio);
    QPainter p(&painted);
    p.translate(-pos());
    bar_.style()->drawControl(QStyle::CE_TabBarTab, &option, &p, &bar_);
    return painted;
}

void TabFrame::paintEvent(QPaintEvent* /*event*/) {
    if (tab_ < 0) return;
    QPainter(this).drawPixmap(0, 0, Painted());
}

void TabFrame::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            Forget();
            break;
        default:
            break;
    }
    QWidget::changeEvent(event);
}

}  // namespace vb
