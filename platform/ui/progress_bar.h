#pragma once
// A progress bar: a range, a value, and a plain bar that shows the share done.
#include <QProgressBar>

#include "platform/ui/control.h"

namespace vb {

class ProgressBar : public Control<QProgressBar> {
public:
    explicit ProgressBar(QWidget* parent);

    int Min() const { return minimum(); }
    void SetMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void SetMax(int v) { setMaximum(v); }
    int Value() const { return value(); }
    // A value outside Min..Max raises 380 (invalid property value).
    void SetValue(int v);

protected:
    // A plain bar: a download's progress is painted many times, and the
    // style's shaded one costs many times as much.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vb
