// Lines of a text file as any editor leaves them: LF, CR LF and CR alone
// each end a line.
#pragma once

#include <string_view>

namespace text {

// The first line of rest, without its line end; rest moves past the line
// and its end. lineEnd, when given, receives the end ("\n", "\r\n", "\r",
// or empty for a last line without one).
std::string_view NextLine(std::string_view& rest, std::string_view* lineEnd = nullptr);

// How a text file writes its lines, so that a rewrite keeps the form its
// owner's editor gave it: a UTF-8 byte-order mark or none, and one line end.
// A new file's form is LF without a mark.
struct TextForm {
    bool byteOrderMark = false;
    std::string_view lineEnd = "\n";

    // The form of text: the mark when it starts with one; CR LF when any
    // line ends with it, else CR alone when any line does, else LF.
    static TextForm Of(std::string_view text);
    // text without the form's mark.
    static std::string_view WithoutMark(std::string_view text);
    [[nodiscard]] std::string_view Mark() const { return byteOrderMark ? kMark : std::string_view(); }

    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    bool operator==(const TextForm&) const = default;
};

}  // namespace text
