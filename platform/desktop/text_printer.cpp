#include "platform/desktop/text_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QPrinterInfo>

namespace platform::desktop {
namespace {

bool WritesPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// A PDF file is the user's alone before a byte of the text is in it,
// whatever the umask, as a saved message is. True when it was created here.
bool MakePrivateOutputFile(const QPrinter& printer) {
    if (!WritesPdfFile(printer)) return false;
    const QByteArray path = QFile::encodeName(printer.outputFileName());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST) ::chmod(path.constData(), 0600);  // the user chose to replace it
    return false;
}

}  // namespace

std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

PrintJob::PrintJob(QPrinter& printer) : printer_(printer) {}

PrintJob::~PrintJob() { Cancel(); }

bool PrintJob::Begin() {
    const bool created = MakePrivateOutputFile(printer_);
    if (painter_.begin(&printer_)) return true;
    if (created) QFile::remove(printer_.outputFileName());
    return false;
}

bool PrintJob::End() { return painter_.isActive() && painter_.end(); }

void PrintJob::Cancel() {
    if (!painter_.isActive()) return;
    printer_.abort();
    if (painter_.isActive()) painter_.end();
    // Nothing of a print that was stopped is left: its file goes whole.
    if (WritesPdfFile(printer_)) QFile::remove(printer_.outputFileName());
}

}  // namespace platform::desktop
