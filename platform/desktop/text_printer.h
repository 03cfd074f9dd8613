#pragma once
// The printer a print goes to, and the start and end of its job: the
// system's default printer, or a PDF file the user chose instead.
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace platform::desktop {

// Margins in twips (1/1440 inch), measured from the edge of the paper, not
// from the printer's printable area.
struct PageMargins {
    int left = 720;
    int top = 720;
    int right = 720;
    int bottom = 720;
};

// The system's default printer; null when there is none.
std::unique_ptr<QPrinter> DefaultPrinter();

// A printer that writes a PDF file instead (tests, "print to file").
std::unique_ptr<QPrinter> PdfPrinter(const QString& path);

// One job on a printer, drawn with painter(). A PDF file gets mode 0600 (the
// user's alone) before a byte of the text is in it. A job that is not ended
// (Cancel, or its owner goes) is abandoned: a PDF file it made is removed.
class PrintJob {
public:
    explicit PrintJob(QPrinter& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // False when the job could not be started (no file made).
    bool Begin();
    QPainter& painter() { return painter_; }
    // Ends the job: true when the printer took every page.
    bool End();
    void Cancel();

private:
    QPrinter& printer_;
    QPainter painter_;
};

}  // namespace platform::desktop
