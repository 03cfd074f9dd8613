#pragma once
// The preview's print of a message: its pages counted first and the print
// refused, before a page is printed, when they are more than kMaxPages; then
// printed page by page. Both run in slices of the window's loop, so the
// windows answer all along, and a progress box with Cancel shows for a print
// that takes more than a moment. What it prints is its own: the message shown
// may change meanwhile.
#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/desktop/paged_text.h"
#include "platform/desktop/text_printer.h"

namespace forms {

class MessagePrint : public QObject {
public:
    // The most pages a message is printed on.
    static constexpr int kMaxPages = 1000;

    enum class Outcome { Printed, TooLong, Cancelled, Failed };
    // How it ended and the pages the message takes (0 when not counted).
    using Ended = std::function<void(Outcome, int pages)>;

    // What the box says when a message would take pages, more than kMaxPages.
    static QString TooLongPrompt(int pages);

    // Starts at once; ended runs once, from the window's loop, when it ends
    // other than by the object's going.
    MessagePrint(QWidget& window, std::unique_ptr<QPrinter> printer,
                 std::unique_ptr<platform::desktop::ParagraphSource> copy, const QFont& font,
                 const platform::desktop::PageMargins& margins, const QString& title, Ended ended);
    // A print not ended goes unprinted: a PDF file of it is removed.
    ~MessagePrint() override;
    MessagePrint(const MessagePrint&) = delete;
    MessagePrint& operator=(const MessagePrint&) = delete;

private:
    void Slice();
    void Finish(Outcome outcome, int pages);

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<platform::desktop::ParagraphSource> copy_;
    QFont font_;
    platform::desktop::PageMargins margins_;
    Ended ended_;
    // The count first, then the print with its job.
    std::optional<platform::desktop::PagedText> count_;
    std::optional<platform::desktop::PrintJob> job_;
    std::optional<platform::desktop::PagedText> print_;
    int pages_ = 0;
    // Shown in the window it prints for; it goes with whichever goes first.
    QPointer<QProgressDialog> progress_;
    QTimer slices_;
};

}  // namespace forms
