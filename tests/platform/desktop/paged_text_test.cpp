#include "platform/desktop/paged_text.h"

#include "tests/platform/desktop/desktop_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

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

int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

const QFont kFont(QStringLiteral("DejaVu Sans"), 10);

// Counted first, then printed in steps as short as they come: the same pages,
// each begun only for a line that goes on it.
TEST(PagedText, PrintsThePagesItCountedInStepsOfAnyLength) {
    struct Row {
        const char* name;
        int lines;
        int minPages;
        int maxPages;
    };
    for (const Row& row : {Row{"empty", 0, 1, 1}, Row{"short", 3, 1, 1}, Row{"long", 400, 5, 10}}) {
        SCOPED_TRACE(row.name);
        const QString pdf = QDir(desktop_test::Scratch()).filePath(QString::fromLatin1(row.name) + ".pdf");
        const auto printer = PdfPrinter(pdf);
        Lines source(row.lines);
        PagedText count(source, kFont, *printer, PageMargins{}, nullptr);
        ASSERT_TRUE(count.Step(QDeadlineTimer(QDeadlineTimer::Forever)));
        EXPECT_GE(count.Pages(), row.minPages);
        EXPECT_LE(count.Pages(), row.maxPages);

        PrintJob job(*printer);
        ASSERT_TRUE(job.Begin());
        source.Rewind();
        PagedText print(source, kFont, *printer, PageMargins{}, &job.painter());
        int steps = 0;
        while (!print.Step(QDeadlineTimer(0))) ++steps;
        ASSERT_TRUE(job.End());
        EXPECT_FALSE(print.Failed());
        EXPECT_EQ(print.Pages(), count.Pages());
        EXPECT_EQ(PdfPageCount(pdf), count.Pages());
        EXPECT_GE(steps, row.lines > 0 ? row.lines - 1 : 0) << "a step ends after its deadline";
    }
}

TEST(PagedText, MarginsThatLeaveNoRoomLayOutNothing) {
    const auto printer = PdfPrinter(QDir(desktop_test::Scratch()).filePath("none.pdf"));
    Lines source(3);
    PagedText text(source, kFont, *printer, PageMargins{9000, 720, 9000, 720}, nullptr);
    EXPECT_FALSE(text.Fits());
    EXPECT_TRUE(text.Step(QDeadlineTimer(QDeadlineTimer::Forever)));
    EXPECT_EQ(source.Done(), 0);
}

// A job let go before its end leaves no file.
TEST(PagedText, AJobNotEndedLeavesNoFile) {
    const QString pdf = QDir(desktop_test::Scratch()).filePath("dropped.pdf");
    const auto printer = PdfPrinter(pdf);
    {
        PrintJob job(*printer);
        ASSERT_TRUE(job.Begin());
        Lines source(200);
        PagedText print(source, kFont, *printer, PageMargins{}, &job.painter());
        print.Step(QDeadlineTimer(QDeadlineTimer::Forever));
        EXPECT_TRUE(QFile::exists(pdf));
    }
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace platform::desktop
