// The preview's Print, checked in the text of the printed PDF file.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "app/forms/preview/frm_preview.h"
#include "app/forms/preview/message_print.h"
#include "app/general/check_status.h"
#include "platform/desktop/text_printer.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/design_font.h"
#include "platform/ui/forms.h"
#include "platform/ui/msg_box.h"
#include "tests/app/forms/preview/preview_button.h"
#include "tests/app/stored_messages.h"
#include "tests/support/thread_cpu.h"

using namespace modGeneral;
using test_support::ThreadCpuMs;

namespace {

constexpr int kLimit = forms::MessagePrint::kMaxPages;

int PdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

// The printed file as text, one printed line a line, blanks as one.
QStringList PdfLines(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!text.waitForFinished(120'000) || text.exitCode() != 0) return {QStringLiteral("<pdftotext failed>")};
    QStringList lines;
    for (QString line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        line = line.simplified();
        if (!line.isEmpty()) lines << line;
    }
    return lines;
}

// How many lines of the print copy's font a page holds.
int LinesPerPage() {
    const std::unique_ptr<QPrinter> probe = platform::desktop::PdfPrinter(QDir::temp().filePath("probe.pdf"));
    probe->setFullPage(true);
    const double line = QFontMetricsF(vb::DesignFont(10), probe.get()).lineSpacing();
    const double usable =
        probe->paperRect(QPrinter::DevicePixel).height() - 2 * 720 * probe->logicalDpiY() / 1440.0;
    return static_cast<int>(usable / line);
}

// The header block: four lines, the rule and an empty line.
constexpr int kHeadLines = 6;

// Runs the window's loop until ready() or the deadline, in short turns.
bool WaitFor(const std::function<bool()>& ready, int ms) {
    QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

class PreviewPrint : public testing::Test {
protected:
    void SetUp() override {
        if (platform::desktop::DefaultPrinter()) GTEST_SKIP() << "this computer has a printer";
        gAppName = QStringLiteral("Veltrane");
        // The face the windows use, as the pages are measured below.
        vb::UseDesignFont();
        test_store::MakeAccounts(1);
        modAccounts::gCurrentAccount = 1;
        gCurrentMsg = 1;
        pdf_ = QDir::temp().filePath(QStringLiteral("printed.pdf"));
        QFile::remove(pdf_);
    }
    void TearDown() override { vb::Forms::Unload<frmPreview>(); }

    // The message (plain text, raw text) shown in the preview, view tab in front.
    frmPreview& Show(const QString& plain, const QString& raw, int tab) {
        vb::Forms::Unload<frmPreview>();
        test_store::Store(1, {{"u1", "Ann <ann@example.org>", "Long", plain, raw}});
        frmPreview& form = vb::Forms::Get<frmPreview>();
        form.Show();
        form.TabStrip.Select(tab);
        return form;
    }
    // Print, as the user does on a computer without a printer: Yes to a PDF
    // file, the file chosen. The click comes back at once.
    void ClickPrint(frmPreview& form) {
        boxesBefore_ = boxes_.Calls().size();
        boxes_.Answer(vb::vbYes);
        dialogs_.ChooseFile(pdf_);
        test_preview::Click(form, "Print");
    }
    static bool Ended(frmPreview& form) {
        return WaitFor([&form] { return !form.Printing(); }, 120'000);
    }
    // The boxes of the last print after the one that offered the PDF file.
    std::vector<vb::MsgBoxCall> LaterBoxes() const {
        const auto& calls = boxes_.Calls();
        return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(boxesBefore_ + 1, calls.size())),
                calls.end()};
    }

    size_t boxesBefore_ = 0;
    QString pdf_;
    vb::ScriptedMsgBoxes boxes_;
    vb::ScriptedDialogs dialogs_;
};

QString Lines(int count, const char* what) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("%1 %2").arg(QString::fromLatin1(what)).arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// The header block, then every line of the view in front, on the pages it
// takes: no blank page after a page filled to its end.
TEST_F(PreviewPrint, EveryLineUnderTheHeaderBlockOnThePagesItTakes) {
    const int perPage = LinesPerPage();
    struct Row {
        const char* name;
        int lines;  // of the text after the header block
        int tab;
        int pages;
    };
    const Row rows[] = {
        {"one line", 1, 1, 1},
        {"a page filled to its end", perPage - kHeadLines, 1, 1},
        {"one line onto a second page", perPage - kHeadLines + 1, 1, 2},
        {"two and a half pages", perPage * 5 / 2, 1, 3},
        {"the raw view", perPage / 2, 2, 2},
        {"at the most pages printed", perPage * kLimit - kHeadLines, 1, kLimit},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = Lines(row.lines, "line");
        // The raw view shows its own lines, then the plain text.
        const QString raw = Lines(row.lines - 3, "raw");
        frmPreview& form = Show(text, raw, row.tab);
        ClickPrint(form);
        ASSERT_TRUE(Ended(form));
        EXPECT_TRUE(LaterBoxes().empty()) << LaterBoxes().front().prompt.toStdString();
        EXPECT_EQ(PdfPages(pdf_), row.pages);
        QStringList lines = PdfLines(pdf_);
        ASSERT_GT(lines.size(), 5);
        // The rule: as much of it as the page is wide, on one line.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^_{60,97}$")).match(lines.takeAt(4)).hasMatch());
        QStringList expected = {
            QStringLiteral("From: Ann <ann@example.org>"), QStringLiteral("To: me@example.org"),
            QStringLiteral("Date: Mar 05, 2024 03:07:09 PM"), QStringLiteral("Subject: Long")};
        expected +=
            (row.tab == 1 ? text : raw + QStringLiteral("\r\n\r\n") + text).split(QStringLiteral("\r\n"));
        expected.removeAll(QString());
        EXPECT_EQ(lines, expected);
        QFile::remove(pdf_);
    }
}

// A line far wider than the page is broken at the margin, every character kept.
TEST_F(PreviewPrint, ALineWiderThanManyPagesIsPrintedWhole) {
    QString words;
    for (int i = 0; words.size() < 60'000; ++i) words += QStringLiteral("word%1 ").arg(i);
    words += QString(9000, QLatin1Char('x'));  // no place to break at all
    frmPreview& form = Show(words, QString(), 1);
    ClickPrint(form);
    ASSERT_TRUE(Ended(form));
    const QStringList lines = PdfLines(pdf_);
    ASSERT_GT(lines.size(), 5 + 100);
    EXPECT_EQ(lines.mid(5).join(QString()).remove(QLatin1Char(' ')), QString(words).remove(QLatin1Char(' ')));
}

// Past the most pages, a box says how many it would take; no file is left.
TEST_F(PreviewPrint, PastTheMostPagesItIsRefusedUpFront) {
    const int perPage = LinesPerPage();
    struct Row {
        const char* name;
        int lines;
        int pages;
    };
    for (const Row& row : {Row{"one page past", perPage * kLimit - kHeadLines + 1, kLimit + 1},
                           Row{"far past", perPage * kLimit * 3 / 2, kLimit * 3 / 2 + 1}}) {
        SCOPED_TRACE(row.name);
        frmPreview& form = Show(Lines(row.lines, "line"), QString(), 1);
        ClickPrint(form);
        ASSERT_TRUE(Ended(form));
        ASSERT_EQ(LaterBoxes().size(), 1u);
        const vb::MsgBoxCall box = LaterBoxes().front();
        EXPECT_EQ(box.title, QStringLiteral("Veltrane - Print"));
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("it would take %1 pages").arg(row.pages)))
            << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("no more than %1 pages").arg(kLimit)));
        EXPECT_TRUE(box.prompt.contains(QStringLiteral("Save keeps the whole message")));
        EXPECT_FALSE(QFile::exists(pdf_)) << "no page, blank or not";
        EXPECT_TRUE(WaitFor([&form] { return test_preview::Button(form, "Print").Enabled(); }, 10'000));
    }
}

// A long print leaves the windows answering, from the count through the
// start of the job to the printed pages; its progress box shows with Cancel,
// which ends it with no file left and nothing said.
TEST_F(PreviewPrint, ALongPrintLeavesTheWindowAnsweringAndCancelLeavesNoFile) {
    // The most pages, each line as wide as the page holds, so that the count
    // or the print done in one piece would hold up the window many times over.
    frmPreview& form = Show(
        Lines(LinesPerPage() * kLimit - kHeadLines, "a line of a long message that fills the printed line"),
        QString(), 1);
    // The views lay out a long text in the background, in steps of their own;
    // they finish it here first, so that only the print's own work is timed.
    for (QTextEdit* view : form.findChildren<QTextEdit*>())
        view->document()->documentLayout()->documentSize();
    // The windows of the tests before this one go now, not in the timed loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The work the window's thread does between two turns of its loop.
    double last = 0;
    double longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = ThreadCpuMs();
        longest = std::max(longest, now - last);
        last = now;
    });
    ClickPrint(form);
    ASSERT_TRUE(form.Printing()) << "the click came back while it prints";
    EXPECT_FALSE(test_preview::Button(form, "Print").Enabled());
    last = ThreadCpuMs();
    tick.start();
    QProgressDialog* progress = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            progress = form.findChild<QProgressDialog*>();
            return !form.Printing() || (progress && progress->isVisible());
        },
        60'000));
    ASSERT_TRUE(form.Printing() && progress) << "the progress box showed while it printed";
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Veltrane - Print"));
    // Stopped once pages are printed: the job, and its file, are begun.
    ASSERT_TRUE(WaitFor(
        [&] { return !form.Printing() || progress->labelText().startsWith(QStringLiteral("Printing page")); },
        60'000));
    // Let it print a while.
    QElapsedTimer printing;
    printing.start();
    WaitFor([&] { return printing.elapsed() > 300 || !form.Printing(); }, 10'000);
    tick.stop();
    EXPECT_LT(longest, 150) << "the window's loop ran all along, at most this much work apart (ms)";
    ASSERT_TRUE(form.Printing() && QFile::exists(pdf_));
    progress->findChild<QPushButton*>()->click();
    ASSERT_TRUE(Ended(form));
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_TRUE(LaterBoxes().empty());
    EXPECT_TRUE(WaitFor([&form] { return test_preview::Button(form, "Print").Enabled(); }, 10'000));
}

// No printer: a PDF file is offered, No prints nothing; the file is private.
TEST_F(PreviewPrint, WithoutAPrinterAPdfFileIsOffered) {
    frmPreview& form = Show(QStringLiteral("Hello"), QString(), 1);
    boxes_.Answer(vb::vbNo);
    test_preview::Click(form, "Print");
    EXPECT_TRUE(dialogs_.Calls().empty()) << "No prints nothing";
    EXPECT_FALSE(form.Printing());

    const mode_t umask = ::umask(022);  // the usual one, which leaves files readable by all
    ClickPrint(form);
    ASSERT_TRUE(Ended(form));
    ::umask(umask);
    ASSERT_EQ(boxes_.Calls().size(), 2u);
    EXPECT_EQ(boxes_.Calls()[1].title, QStringLiteral("Veltrane - Print"));
    EXPECT_TRUE(
        boxes_.Calls()[1].prompt.startsWith(QStringLiteral("No printer is set up on this computer.")));
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_EQ(dialogs_.Calls()[0].fileName, QStringLiteral("Long"));
    EXPECT_EQ(PdfPages(pdf_), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(pdf_).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
