#pragma once
// What the preview prints of a stored message: the four header lines, each
// a bold label and its value, a rule of 97 underscores and an empty line,
// then the plain text or the raw text. The text is read a line at a time
// from the bytes the record holds, so no second copy of a long message is
// made.
#include <vector>

#include "app/general/message_store.h"
#include "platform/desktop/paged_text.h"

namespace forms {

class PrintCopy final : public platform::desktop::ParagraphSource {
public:
    // raw: the raw text (as the "Raw Message" view), else the plain text.
    PrintCopy(const modGeneral::StoredMessage& message, bool raw);

    bool Next(platform::desktop::Paragraph& paragraph) override;
    void Rewind() override;
    qint64 Done() const override { return done_; }
    qint64 Total() const override { return total_; }

private:
    std::vector<platform::desktop::Paragraph> head_;
    std::vector<modGeneral::TextBytes> text_;
    qint64 total_ = 0;
    // Where reading stands: the next head line, the stretch of text and the
    // byte in it, and what has been read in all.
    size_t headAt_ = 0;
    size_t stretch_ = 0;
    qsizetype at_ = 0;
    qint64 done_ = 0;
};

}  // namespace forms
