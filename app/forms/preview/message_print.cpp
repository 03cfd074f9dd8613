#include "app/forms/preview/message_print.h"

#include <QDeadlineTimer>

#include "app/general/check_status.h"

namespace forms {
namespace {

// The window's loop runs between two slices of this length.
constexpr int kSliceMs = 25;
// The progress box shows once a print has taken this long.
constexpr int kProgressAfterMs = 500;
// The progress bar's steps.
constexpr int kSteps = 1000;

int Step(const platform::desktop::ParagraphSource& copy) {
    return copy.Total() > 0 ? static_cast<int>(copy.Done() * kSteps / copy.Total()) : 0;
}

}  // namespace

QString MessagePrint::TooLongPrompt(int pages) {
    return QStringLiteral(
               "This message is not printed: it would take %1 pages, and %2 prints no more than %3 pages of "
               "a "
               "message.\r\n\r\nSave keeps the whole message, to print it with another program.")
        .arg(pages)
        .arg(modGeneral::gAppName)
        .arg(kMaxPages);
}

MessagePrint::MessagePrint(QWidget& window, std::unique_ptr<QPrinter> printer,
                           std::unique_ptr<platform::desktop::ParagraphSource> copy, const QFont& font,
                           const platform::desktop::PageMargins& margins, const QString& title, Ended ended)
    : printer_(std::move(printer)),
      copy_(std::move(copy)),
      font_(font),
      margins_(margins),
      ended_(std::move(ended)),
      progress_(new QProgressDialog(QStringLiteral("Counting the pages to print..."),
                                    QStringLiteral("Cancel"), 0, kSteps, &window)) {
    progress_->setWindowTitle(title);
    progress_->setWindowModality(Qt::NonModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(kProgressAfterMs);
    progress_->setValue(0);
    connect(progress_, &QProgressDialog::canceled, this, [this] { Finish(Outcome::Cancelled, pages_); });
    count_.emplace(*copy_, font_, *printer_, margins_, nullptr);
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, [this] { Slice(); });
    slices_.start();
}

MessagePrint::~MessagePrint() {
    delete progress_.data();
    slices_.stop();
    print_.reset();
    job_.reset();  // cancels a job not ended
}

void MessagePrint::Slice() {
    const QDeadlineTimer deadline(kSliceMs);
    if (!print_) {
        if (!count_->Fits()) return Finish(Outcome::Failed, 0);
        if (!count_->Step(deadline)) {
            if (progress_) progress_->setValue(Step(*copy_) / 2);
            return;
        }
        pages_ = count_->Pages();
        // Refused before a page is printed: no job, no file.
        if (pages_ > kMaxPages) return Finish(Outcome::TooLong, pages_);
        job_.emplace(*printer_);
        if (!job_->Begin()) return Finish(Outcome::Failed, pages_);
        copy_->Rewind();
        print_.emplace(*copy_, font_, *printer_, margins_, &job_->painter());
        return;
    }
    if (!print_->Step(deadline)) {
        if (!progress_) return;
        progress_->setLabelText(QStringLiteral("Printing page %1 of %2...").arg(print_->Pages()).arg(pages_));
        progress_->setValue(kSteps / 2 + Step(*copy_) / 2);
        return;
    }
    // A page count below 1, a page refused or a job the printer did not take
    // is never a print.
    const bool printed = !print_->Failed() && print_->Pages() >= 1 && job_->End();
    Finish(printed ? Outcome::Printed : Outcome::Failed, print_->Pages());
}

void MessagePrint::Finish(Outcome outcome, int pages) {
    if (!ended_) return;
    slices_.stop();
    job_.reset();
    if (progress_) progress_->hide();
    // Once only, and last: the owner may let this object go from it.
    const Ended ended = std::exchange(ended_, {});
    ended(outcome, pages);
}

}  // namespace forms
