#pragma once
// Plain text laid out on printed pages, with the lines broken as they will
// stand on paper: the font's metrics at the printer's resolution and the
// width between the margins. The text comes a paragraph at a time and is laid
// out in steps, so that neither a copy of the whole text nor its whole layout
// is ever held, and a long text never holds up the window's loop.
#include <QDeadlineTimer>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <utility>
#include <vector>

#include "platform/desktop/text_printer.h"

namespace platform::desktop {

// A piece of a paragraph and its weight.
struct TextRun {
    QString text;
    bool bold = false;
};
struct Paragraph {
    std::vector<TextRun> runs;
    // One line only (a rule): what does not fit on it is left out.
    bool oneLine = false;
};

// Where the paragraphs come from, one at a time, and how far it has read.
class ParagraphSource {
public:
    virtual ~ParagraphSource() = default;
    // The next paragraph; false at the end.
    virtual bool Next(Paragraph& paragraph) = 0;
    // Back to the first paragraph.
    virtual void Rewind() = 0;
    // What has been read and what there is in all, in the source's own units.
    virtual qint64 Done() const = 0;
    virtual qint64 Total() const = 0;
};

class PagedText {
public:
    // painter: draws the pages of a job begun on printer; null to count
    // them only. The source is read from where it stands.
    PagedText(ParagraphSource& source, const QFont& font, QPrinter& printer, const PageMargins& margins,
              QPainter* painter);

    // False when the margins leave no room on the paper.
    bool Fits() const { return width_ >= 1 && height_ >= 1; }
    // Lays out (and draws) until the deadline passes or the text ends; true at
    // its end. A page is begun only for a line that goes on it: an empty text
    // is one blank page, and a text that ends at a page's end no empty page
    // after it.
    bool Step(const QDeadlineTimer& deadline);
    // The pages begun so far, at least 1.
    int Pages() const { return pages_; }
    // The printer refused a new page.
    bool Failed() const { return failed_; }

private:
    // Lays out the paragraph from start on as far as one piece goes; the
    // position where the next piece starts, or the paragraph's length.
    qsizetype LayOutPiece(qsizetype start);

    ParagraphSource& source_;
    QFont font_;
    QPrinter& printer_;
    QPainter* painter_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double y_ = 0;  // where the next line goes on the page
    int pages_ = 1;
    bool failed_ = false;
    bool ended_ = false;
    // The paragraph under way: its text, its bold ranges, and where the next
    // piece starts; none when the next paragraph is due.
    QString text_;
    std::vector<std::pair<qsizetype, qsizetype>> boldRanges_;
    bool oneLine_ = false;
    qsizetype next_ = -1;
};

}  // namespace platform::desktop
