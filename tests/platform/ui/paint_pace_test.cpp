// A window's painting held to a pace.
#include "platform/ui/paint_pace.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <memory>
#include <optional>

#include "tests/platform/ui/host_widget.h"

namespace {

class PaintPaceTest : public HostWidgetTest {
protected:
    void SetUp() override {
        HostWidgetTest::SetUp();
        label = new QLabel(host.get());
        label->setGeometry(10, 10, 200, 20);
        label->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    // Asks for a change that shows `text`.
    void Change(vb::PaintPace& pace, const char* text) {
        pace.WhenPainting([this, text] { label->setText(QString::fromLatin1(text)); });
    }
    QLabel* label = nullptr;
};

TEST_F(PaintPaceTest, ChangesWithinThePaceWaitAndTheLastOneIsMade) {
    constexpr int kPaceMs = 300;
    std::optional<vb::PaintPace> pace(std::in_place, *host, kPaceMs);
    Change(*pace, "first");
    EXPECT_EQ(label->text(), "first") << "the first painting is due at once";
    label->repaint();  // painted now, as a progress bar paints its value
    QElapsedTimer clock;
    clock.start();
    Change(*pace, "second");
    // Another owner's changes wait beside them.
    QLabel other(host.get());
    for (const char* text : {"other's first", "other's second"})
        pace->WhenPainting([&other, text] { other.setText(QString::fromLatin1(text)); }, &other);
    Change(*pace, "third");
    EXPECT_EQ(label->text(), "first") << "within the pace the changes wait";
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() != "first"; }, 30000));
    EXPECT_EQ(label->text(), "third") << "the last change stands for those before it";
    EXPECT_EQ(other.text(), "other's second") << "each owner's last change is made";
    EXPECT_GE(clock.elapsed(), kPaceMs - 50) << "not before the pace allows";

    // The user's action paints at once what waits.
    Change(*pace, "fourth");
    EXPECT_EQ(label->text(), "third");
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->text() == "fourth"; }, 30000));

    // What waits when the pace ends is made then.
    Change(*pace, "fifth");
    Change(*pace, "sixth");
    pace.reset();
    EXPECT_EQ(label->text(), "sixth");
    // And the window paints at once again.
    label->setText("seventh");
    EXPECT_EQ(label->text(), "seventh");
}

}  // namespace
