#pragma once
// A picture shown in place of one tab's own picture, painted by a widget of
// its own over it: an animation changes it many times a second, and only its
// few pixels are painted for each change, not the tab bar with what lies
// below it. It shows the tab as the bar paints it with this picture, and
// follows the tab when the bar's tabs move.
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionTab>
#include <QWidget>
#include <functional>
#include <map>

class QTabBar;

namespace vb {

class TabFrame : public QWidget {
public:
    // How the bar paints tab i (its style option, as the bar makes it).
    using TabOption = std::function<QStyleOptionTab(int i)>;

    TabFrame(QTabBar& bar, TabOption option);

    // The tab it is shown over (0-based), -1 when hidden.
    int Tab() const { return tab_; }
    const QIcon& Picture() const { return picture_; }
    void Show(int tab, const QIcon& picture);
    void End();

    // The bar's tabs moved, or tab i was inserted or removed: it stays over
    // its tab, and ends with it.
    void Follow();
    void TabInserted(int i);
    void TabRemoved(int i);
    // The bar painted itself: its tab may look otherwise now (the pointer
    // over it, its colours).
    void BarPainted() { Forget(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect PictureRect(const QStyleOptionTab& option) const;
    const QPixmap& Painted();
    void Forget();

    QTabBar& bar_;
    TabOption option_;
    int tab_ = -1;
    QIcon picture_;
    // What it paints for each picture shown since the tab last changed its
    // look: an animation shows the same few pictures over and over.
    std::map<qint64, QPixmap> painted_;
};

}  // namespace vb
