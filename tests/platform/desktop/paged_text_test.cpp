#include "platform/desktop/paged_text.h"

#include "tests/platform/desktop/desktop_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

// count paragraphs of one short line each, the first one bold.
class Lines final : public ParagraphSource {
public:
    explicit Lines(int count) : count_(count) {}
    bool Next(Paragraph& paragraph) override {
        if (at_ == count_) return false;
        ++at_;
        paragraph = Paragraph{{{QStringLiteral("line %1").arg(at_), at_ == 1}}};
        return true;
    }
    void Rewind() override { at_ = 0; }
    qint64 Done() const override { return at_; }
    qint64 Total() const override { return count_; }

private:
    int count_;
    int at_ = 0;
};

const QFont kFont(QStringLiteral("DejaVu Sans"), 10);

// The pages, their count and a job cancelled are the preview's Print's
// (preview_print_test); a page with no room is not reachable from there.
TEST(PagedText, MarginsThatLeaveNoRoomLayOutNothing) {
    const auto printer = PdfPrinter(QDir(desktop_test::Scratch()).filePath("none.pdf"));
    Lines source(3);
    PagedText text(source, kFont, *printer, PageMargins{9000, 720, 9000, 720}, nullptr);
    EXPECT_FALSE(text.Fits());
    EXPECT_TRUE(text.Step(QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_EQ(source.Done(), 0);
}

}  // namespace
}  // namespace platform::desktop
