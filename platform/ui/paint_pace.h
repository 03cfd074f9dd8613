#pragma once
// A window's painting held to a pace while it shows what changes many times a
// second and nobody reads that fast (a download's progress, an animation):
// what changes is painted at most once a pace, all of it together. What the
// window's controls hold changes at once, as always, and only the screen
// waits; or a change is made right before the painting that shows it
// (WhenPainting), so that what nobody sees costs nothing.
// What the user does in the window (buttons, keys, the wheel, moving or
// sizing it) is painted at once for a moment after it, and a window the
// system uncovers is painted at once.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace vb {

class PaintPace : public QObject {
public:
    // Holds the painting of window from now on to one every paceMs.
    PaintPace(QWidget& window, int paceMs);
    // Paints what waits; the window paints at once again.
    ~PaintPace() override;
    PaintPace(const PaintPace&) = delete;
    PaintPace& operator=(const PaintPace&) = delete;

    // Runs change now when the window may paint now, else right before the
    // painting that the pace allows next, in place of a change the same
    // owner asked for before it that has not run yet.
    void WhenPainting(std::function<void()> change, const void* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How long until the pace allows the next painting (0: now), and
    // whether a request to paint the window may go through now.
    qint64 UntilDue() const;
    bool PaintAllowed() const;
    void PaintWaiting();
    void MakeChanges();

    QPointer<QWidget> window_;
    int pace_;
    QElapsedTimer sincePaint_;
    QElapsedTimer sinceInput_;
    QTimer due_;
    // Made before the next painting, one for each owner, in the order asked.
    std::vector<std::pair<const void*, std::function<void()>>> changes_;
    bool waiting_ = false;  // a request to paint was held back
    bool passing_ = false;  // the held request is being delivered
};

}  // namespace vb
