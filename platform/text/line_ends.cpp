#include "platform/text/line_ends.h"

namespace text {

std::string_view NextLine(std::string_view& rest, std::string_view* lineEnd) {
    const size_t cut = rest.find_first_of("\r\n");
    const std::string_view line = rest.substr(0, cut);
    size_t endSize = 0;
    if (cut != std::string_view::npos) endSize = rest.substr(cut).starts_with("\r\n") ? 2 : 1;
    if (lineEnd) *lineEnd = rest.substr(line.size(), endSize);
    rest.remove_prefix(line.size() + endSize);
    return line;
}

TextForm TextForm::Of(std::string_view text) {
    TextForm form;
    form.byteOrderMark = text.starts_with(kMark);
    const size_t cr = text.find('\r');
    if (cr == std::string_view::npos) return form;
    form.lineEnd = text.find("\r\n", cr) != std::string_view::npos ? "\r\n" : "\r";
    return form;
}

std::string_view TextForm::WithoutMark(std::string_view text) {
    if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
    return text;
}

}  // namespace text
