#include "platform/ui/tab_strip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/ui/image_list.h"
#include "tests/platform/ui/qt_print.h"

namespace {

class TabStripTest : public testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(600, 300);
        tabs = new vb::TabStrip(host.get());
        tabs->Move(0, 0, 8000, 4000);
        QPixmap p(16, 16);
        p.fill(Qt::yellow);
        for (const char* key : {"MailNo", "MailYes", "MailError"}) images.Add(p, key);
        tabs->SetImageList(&images);
        tabs->Click = [this] { clicks.push_back(tabs->SelectedItem()); };
        tabs->BeforeClick = [this](int& cancel) {
            ++before;
            cancel = cancelNext;
        };
        host->show();
    }
    std::unique_ptr<QWidget> host;
    vb::TabStrip* tabs = nullptr;
    vb::ImageList images;
    std::vector<int> clicks;
    int before = 0;
    int cancelNext = 0;
};

TEST_F(TabStripTest, AddingAndRemovingTabsRunsNoClick) {
    tabs->AddTab("Home", "MailNo");
    tabs->AddTab("Work", "MailNo");
    tabs->AddTab("Isp", "MailNo", 1);
    EXPECT_EQ(tabs->TabCount(), 3);
    EXPECT_EQ(tabs->TabCaption(1), "Isp");
    tabs->RemoveTab(1);
    tabs->ClearTabs();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(tabs->SelectedItem(), 0);
}

TEST_F(TabStripTest, SelectingFromCodeRunsBeforeClickAndClickOnlyWhenTheTabChanges) {
    tabs->AddTab("Home");
    tabs->AddTab("Work");
    tabs->Select(2);
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    tabs->Select(2);  // already selected: nothing runs again
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    EXPECT_EQ(before, 1);
    cancelNext = 1;
    tabs->Select(1);  // BeforeClick cancels
    EXPECT_EQ(tabs->SelectedItem(), 2);
    EXPECT_EQ(clicks.size(), 1u);
    tabs->SetEnabled(false);  // a disabled strip still selects from code
    cancelNext = 0;
    tabs->Select(1);
    EXPECT_EQ(clicks, (std::vector<int>{2, 1}));
    EXPECT_THROW(tabs->Select(3), vb::VbError);
}

TEST_F(TabStripTest, AUserClickRunsBeforeClickAndClickAndCanBeCancelled) {
    tabs->AddTab("Home");
    tabs->AddTab("Work");
    QTabBar& bar = tabs->Bar();
    cancelNext = 1;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
    EXPECT_EQ(tabs->SelectedItem(), 1);
    EXPECT_TRUE(clicks.empty());
    cancelNext = 0;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(1).center());
    EXPECT_EQ(tabs->SelectedItem(), 2);
    EXPECT_EQ(clicks, (std::vector<int>{2}));
    EXPECT_EQ(before, 2);
}

TEST_F(TabStripTest, CaptionsAreLiteralAndImagesGoByKeyOrIndex) {
    tabs->AddTab("Tom & Jerry  (3)", "MailNo");
    EXPECT_EQ(tabs->Bar().tabText(0), "Tom && Jerry  (3)");
    EXPECT_EQ(tabs->TabCaption(1), "Tom & Jerry  (3)");
    tabs->SetTabImage(1, "MailYes");
    EXPECT_EQ(tabs->TabImage(1), "MailYes");
    tabs->SetTabImage(1, 3);
    EXPECT_EQ(tabs->TabImage(1), "3");
    tabs->ShowTabFrame(1, 2);  // a frame by index keeps its key
    EXPECT_EQ(tabs->TabImage(1), "MailYes");
    EXPECT_THROW(tabs->ShowTabFrame(1, 9), vb::VbError);
    EXPECT_THROW(tabs->SetTabImage(1, "Nope"), vb::VbError);
    EXPECT_THROW(tabs->SetTabImage(1, 9), vb::VbError);
}

// A picture: a square of two colours inside a transparent border, so that
// what the tab paints below it shows through.
QPixmap TwoColourPicture(Qt::GlobalColor left, Qt::GlobalColor right) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.fillRect(3, 3, 5, 10, left);
    painter.fillRect(8, 3, 5, 10, right);
    return p;
}

// Whether the square of the picture shows somewhere in image, as painted for
// the tab's state.
bool ShowsPicture(const QImage& image, const QIcon& icon, bool enabled) {
    const QImage square = icon.pixmap(QSize(16, 16), 1.0, enabled ? QIcon::Normal : QIcon::Disabled)
                              .toImage()
                              .copy(3, 3, 10, 10);
    for (int y = 0; y + 10 <= image.height(); ++y)
        for (int x = 0; x + 10 <= image.width(); ++x)
            if (image.copy(x, y, 10, 10).convertToFormat(square.format()) == square) return true;
    return false;
}

// The smallest rectangle holding every pixel that differs.
QRect Difference(const QImage& a, const QImage& b) {
    QRect diff;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) diff |= QRect(x, y, 1, 1);
    return diff;
}

TEST_F(TabStripTest, AnAnimatedTabShowsEachFrameWhereItsPictureIsWhateverMovesTheTab) {
    vb::ImageList spin;
    spin.Add(TwoColourPicture(Qt::darkGreen, Qt::green), "MailNo");
    spin.Add(TwoColourPicture(Qt::red, Qt::blue), "Spin1");
    spin.Add(TwoColourPicture(Qt::blue, Qt::red), "Spin2");
    spin.Add(TwoColourPicture(Qt::black, Qt::magenta), "MailYes");
    // The same tabs beside, at the same height (a gradient's pixels depend
    // on it), showing each frame as their own picture.
    host->resize(900, 300);
    auto* twin = new vb::TabStrip(host.get());
    twin->show();
    // A focused bar marks its chosen tab: neither has the focus.
    for (vb::TabStrip* strip : {tabs, twin}) strip->Bar().setFocusPolicy(Qt::NoFocus);
    tabs->Bar().clearFocus();
    for (vb::TabStrip* strip : {tabs, twin}) strip->SetImageList(&spin);
    struct Case {
        const char* what;
        std::function<void(vb::TabStrip&)> change;
        int tabAfter;  // the animated tab (3 before the change)
    };
    const Case cases[] = {
        {"nothing changed", [](vb::TabStrip&) {}, 3},
        {"the strip narrowed", [](vb::TabStrip& t) { t.SetWidth(t.TabLeft(3) + t.TabWidth(3) / 2); }, 3},
        {"a tab before it removed", [](vb::TabStrip& t) { t.RemoveTab(1); }, 2},
        {"a tab added before it", [](vb::TabStrip& t) { t.AddTab("New one", "MailNo", 2); }, 4},
        {"it chosen", [](vb::TabStrip& t) { t.Select(3); }, 3},
        {"the tabs placed below", [](vb::TabStrip& t) { t.SetPlacement(vb::tabPlacementBottom); }, 3},
        {"the strip disabled", [](vb::TabStrip& t) { t.SetEnabled(false); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (vb::TabStrip* strip : {tabs, twin}) {
            strip->ClearTabs();
            strip->SetPlacement(vb::tabPlacementTop);
            strip->SetEnabled(true);
            strip->Move(strip == tabs ? 0 : 6750, 0, 6000, 1000);
            for (const char* caption : {"Home", "Work", "Isp"}) strip->AddTab(caption, "MailNo");
        }
        int tab = 3;
        // What the screen shows of the animated tab, against the twin's,
        // once painted; and the frame where the tab's picture is.
        const auto expectShown = [&](int frame, const char* when) {
            twin->SetTabImage(tab, frame);
            QApplication::processEvents();
            const QImage screen = host->screen()->grabWindow(host->winId()).toImage();
            const auto tabOf = [&](vb::TabStrip& strip) {
                const QRect r = strip.Bar().tabRect(tab - 1);
                return screen.copy(QRect(strip.Bar().mapTo(host.get(), r.topLeft()), r.size()));
            };
            const QImage shown = tabOf(*tabs);
            EXPECT_EQ(Difference(shown, tabOf(*twin)), QRect()) << when;
            EXPECT_TRUE(ShowsPicture(shown, spin.Icon(frame), tabs->Enabled())) << when;
        };
        tabs->ShowTabFrame(tab, 2);
        expectShown(2, "before the change");
        for (vb::TabStrip* strip : {tabs, twin}) c.change(*strip);
        tab = c.tabAfter;
        expectShown(2, "after the change");
        for (const int frame : {3, 2}) {
            tabs->ShowTabFrame(tab, frame);
            expectShown(frame, "the next frame");
        }
        tabs->EndTabFrames();
        expectShown(2, "the animation ended: the last frame stays");
        // A picture of its own set while frames show ends them.
        tabs->ShowTabFrame(tab, 3);
        tabs->SetTabImage(tab, "MailYes");
        expectShown(spin.IndexOf("MailYes"), "its own picture set");
    }
}

TEST_F(TabStripTest, TabGeometryAndMouseEventsAreInTwipsOfTheStrip) {
    tabs->AddTab("Home");
    tabs->AddTab("Work");
    const QRect r = tabs->Bar().tabRect(1);
    EXPECT_EQ(tabs->TabLeft(2), vb::PixelsToTwipsX(r.x()));
    EXPECT_EQ(tabs->TabWidth(2), vb::PixelsToTwipsX(r.width()));
    EXPECT_EQ(tabs->TabHeight(1), vb::PixelsToTwipsY(r.height()));
    EXPECT_EQ(tabs->ClientTop(), vb::PixelsToTwipsY(tabs->Bar().height()));
    // The row starts at 0 and the tabs touch: summed widths give the right edges.
    EXPECT_EQ(tabs->TabLeft(1), 0);
    EXPECT_EQ(tabs->TabLeft(1) + tabs->TabWidth(1), tabs->TabLeft(2));
    int downX = -1;
    int upButton = 0;
    tabs->MouseDown = [&](int, int, int x, int) {
        downX = x;
        clicks.push_back(-tabs->SelectedItem());  // the press has selected the tab already
    };
    tabs->MouseUp = [&](int b, int, int, int) { upButton = b; };
    QTest::mouseClick(&tabs->Bar(), Qt::RightButton, {}, QPoint(r.x() + 4, 5));
    EXPECT_EQ(downX, vb::PixelsToTwipsX(r.x() + 4));
    EXPECT_EQ(upButton, vb::vbRightButton);
    clicks.clear();
    QTest::mouseClick(&tabs->Bar(), Qt::LeftButton, {}, QPoint(r.x() + 4, 5));
    EXPECT_EQ(clicks, (std::vector<int>{2, -2}));  // Click, then MouseDown
}

TEST_F(TabStripTest, DragOverAndDragDropReachTheTargetStrip) {
    tabs->AddTab("Home");
    std::vector<int> states;
    int dropX = -1;
    tabs->DragOver = [&](QWidget*, int, int, int state) { states.push_back(state); };
    tabs->DragDrop = [&](QWidget*, int x, int) { dropX = x; };
    QMimeData mime;
    mime.setData(vb::TabStrip::kDragFormat, QByteArray());
    QDragEnterEvent enter(QPoint(30, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &enter);
    QDragMoveEvent move(QPoint(40, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &move);
    QDropEvent drop(QPointF(45, 10), Qt::MoveAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &drop);
    EXPECT_EQ(states, (std::vector<int>{vb::vbEnter, vb::vbOver}));
    EXPECT_EQ(dropX, 675);
    // Other drags (files, text) are not ours.
    QMimeData text;
    text.setText("x");
    QDropEvent other(QPointF(45, 10), Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(tabs, &other);
    EXPECT_EQ(dropX, 675);
}

}  // namespace
