#include "app/forms/preview/print_copy.h"

#include <algorithm>

#include "platform/text/code_page.h"

namespace forms {
namespace {

QString Decoded(const modGeneral::TextBytes& stretch, qsizetype from, qsizetype to) {
    const char* data = stretch.bytes.constData() + from;
    if (stretch.utf8) return QString::fromUtf8(data, to - from);
    return QString::fromStdU16String(text::FromAnsi(std::string_view(data, static_cast<size_t>(to - from))));
}

// A header value stays on its own line.
QString OneLine(QString value) {
    for (QChar& c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return value;
}

}  // namespace

PrintCopy::PrintCopy(const modGeneral::StoredMessage& m, bool raw) {
    using platform::desktop::Paragraph;
    const std::pair<const char*, QString> header[] = {{"From:  ", m.From},
                                                      {"To:  ", m.To},
                                                      {"Date:  ", modGeneral::DateText(m)},
                                                      {"Subject:  ", m.Subject}};
    for (const auto& [label, value] : header)
        head_.push_back(Paragraph{{{QString::fromLatin1(label), true}, {OneLine(value), false}}});
    head_.push_back(Paragraph{{{QString(97, QLatin1Char('_')), false}}, true});
    head_.push_back(Paragraph{});
    text_ = raw ? modGeneral::RawMessageStretches(m)
                : std::vector<modGeneral::TextBytes>{modGeneral::PlainTextStretch(m)};
    for (modGeneral::TextBytes& stretch : text_) {
        stretch.from = std::clamp<qsizetype>(stretch.from, 0, stretch.bytes.size());
        total_ += stretch.bytes.size() - stretch.from;
    }
    Rewind();
}

void PrintCopy::Rewind() {
    headAt_ = 0;
    stretch_ = 0;
    at_ = text_.empty() ? 0 : text_.front().from;
    done_ = 0;
}

bool PrintCopy::Next(platform::desktop::Paragraph& paragraph) {
    using platform::desktop::Paragraph;
    if (headAt_ < head_.size()) {
        paragraph = head_[headAt_++];
        return true;
    }
    // A line ends at CR LF, LF or a lone CR, and may run on from one stretch
    // into the next; a line end at the very end starts no further line.
    QString line;
    bool any = false;
    while (stretch_ < text_.size()) {
        const modGeneral::TextBytes& stretch = text_[stretch_];
        const QByteArray& bytes = stretch.bytes;
        qsizetype end = at_;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        line += Decoded(stretch, at_, end);
        any = any || end > at_;
        done_ += end - at_;
        if (end == bytes.size()) {
            if (++stretch_ < text_.size()) at_ = text_[stretch_].from;
            continue;
        }
        qsizetype after = end + 1;
        if (bytes[end] == '\r' && after < bytes.size() && bytes[after] == '\n') ++after;
        done_ += after - end;
        at_ = after;
        paragraph = Paragraph{{{line, false}}};
        return true;
    }
    if (!any) return false;
    paragraph = Paragraph{{{line, false}}};
    return true;
}

}  // namespace forms
