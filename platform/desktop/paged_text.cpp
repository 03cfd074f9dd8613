#include "platform/desktop/paged_text.h"

#include <QTextLayout>
#include <algorithm>

namespace platform::desktop {
namespace {

constexpr double kTwipsPerInch = 1440.0;
// A paragraph is laid out this many characters at a time: a message that is
// one endless line never needs the layout of all of it at once.
constexpr qsizetype kPieceChars = 4096;

}  // namespace

PagedText::PagedText(ParagraphSource& source, const QFont& font, QPrinter& printer,
                     const PageMargins& margins, QPainter* painter)
    : source_(source), font_(font, &printer), printer_(printer), painter_(painter) {
    // Full page: the painter's origin is the paper's corner, so the margins
    // count from the edge of the paper whatever the printer cannot reach.
    printer.setFullPage(true);
    const double dpiX = printer.logicalDpiX();
    const double dpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    left_ = margins.left * dpiX / kTwipsPerInch;
    top_ = margins.top * dpiY / kTwipsPerInch;
    width_ = paper.width() - (margins.left + margins.right) * dpiX / kTwipsPerInch;
    height_ = paper.height() - (margins.top + margins.bottom) * dpiY / kTwipsPerInch;
    if (painter_) painter_->setPen(Qt::black);
}

bool PagedText::Step(const QDeadlineTimer& deadline) {
    while (!ended_ && !failed_ && Fits()) {
        if (next_ < 0) {
            Paragraph paragraph;
            if (!source_.Next(paragraph)) {
                ended_ = true;
                break;
            }
            text_.clear();
            boldRanges_.clear();
            oneLine_ = paragraph.oneLine;
            for (const TextRun& run : paragraph.runs) {
                if (run.bold) boldRanges_.emplace_back(text_.size(), text_.size() + run.text.size());
                text_ += run.text;
            }
            next_ = 0;
        }
        next_ = LayOutPiece(next_);
        if (next_ >= text_.size()) next_ = -1;
        if (deadline.hasExpired()) break;
    }
    return ended_ || failed_ || !Fits();
}

qsizetype PagedText::LayOutPiece(qsizetype start) {
    const qsizetype length = text_.size();
    qsizetype end = std::min(length, start + kPieceChars);
    // A cut never parts the two halves of a character.
    if (end < length && end > start + 1 && text_.at(end - 1).isHighSurrogate()) --end;
    QTextLayout layout(text_.mid(start, end - start), font_, &printer_);
    QList<QTextLayout::FormatRange> formats;
    for (const auto& [from, to] : boldRanges_) {
        const qsizetype a = std::max(from, start);
        const qsizetype b = std::min(to, end);
        if (a >= b) continue;
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(a - start);
        range.length = static_cast<int>(b - a);
        range.format.setFontWeight(QFont::Bold);
        formats << range;
    }
    layout.setFormats(formats);
    // A word wider than the page is broken where it meets the margin.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(width_);
        line.setPosition(QPointF(0, 0));
        lines.push_back(line);
    }
    layout.endLayout();
    // A piece cut before the paragraph's end keeps its last line back: the
    // text after the cut may belong on it, and the next piece starts there.
    qsizetype next = length;
    if (oneLine_ && lines.size() > 1) {
        lines.resize(1);
    } else if (end < length) {
        next = end;
        if (lines.size() > 1) {
            next = start + lines.back().textStart();
            lines.pop_back();
        }
    }
    for (const QTextLine& line : lines) {
        if (y_ > 0 && y_ + line.height() > height_) {
            if (painter_ && !printer_.newPage()) {
                failed_ = true;
                return length;
            }
            ++pages_;
            y_ = 0;
        }
        if (painter_) line.draw(painter_, QPointF(left_, top_ + y_));
        y_ += line.height();
    }
    return next;
}

}  // namespace platform::desktop
