// Each file the program rewrites keeps the line ends (LF, CR LF or CR alone)
// and the byte-order mark it was read with; a new file has LF and no mark.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/common/app_settings.h"
#include "app/options/menu_theme.h"
#include "app/rules/rule_set.h"
#include "platform/store/program_folder.h"
#include "platform/text/line_ends.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One kind of file: where it lies, what a user's editor left in it (lines
// joined by "\n"), how the program rewrites it, and a line only the rewrite
// writes.
struct Kind {
    const char* name;
    std::string file;
    const char* before;
    std::function<bool()> rewrite;
    const char* written;
};

// A form: its byte-order mark and its line end.
struct Form {
    const char* name;
    bool mark;
    const char* eol;
};

std::string InForm(std::string lines, const Form& form) {
    std::string out = form.mark ? std::string(text::TextForm::kMark) : std::string();
    for (const char c : lines) c == '\n' ? out += form.eol : out += c;
    return out;
}

TEST(FileForms, ARewrittenFileKeepsItsLineEndsAndByteOrderMark) {
    const std::string folder = platform::store::UserDataFolder().string() + "/";
    const Kind kinds[] = {
        {"settings.ini", SettingsFilePath(kAppKey).toStdString(), "[Settings]\nAcntNum=0\n",
         [] { return SaveSetting(kAppKey, QStringLiteral("Settings"), QStringLiteral("FirstUse"), "1"); },
         "FirstUse=1"},
        {"Rules.ini", folder + "Rules.ini", "[Rules]\nRuleCount=0\nShow=1\n",
         [path = QString::fromStdString(folder + "Rules.ini")] { return modRules::WriteLiveRulesFile(path); },
         "ShowNew=0"},
        {"frmMain.ini", folder + "frmMain.ini", "[Menu]\nMenuStyle=9\n",
         [] { return modOptions::ApplyMenuStyle(); }, "MenuStyle=4"},
    };
    const Form forms[] = {
        {"LF", false, "\n"},           {"CR LF", false, "\r\n"},           {"CR", false, "\r"},
        {"LF and a mark", true, "\n"}, {"CR LF and a mark", true, "\r\n"}, {"CR and a mark", true, "\r"}};
    for (const Kind& kind : kinds) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(kind.name) + " in " + form.name);
            std::ofstream(kind.file, std::ios::binary | std::ios::trunc) << InForm(kind.before, form);
            ASSERT_TRUE(kind.rewrite());
            const std::string after = Read(kind.file);
            ASSERT_NE(after.find(InForm(std::string(kind.written) + "\n", {"", false, form.eol})),
                      std::string::npos)
                << "rewritten: " << after;
            const text::TextForm read = text::TextForm::Of(after);
            EXPECT_EQ(read.byteOrderMark, form.mark);
            EXPECT_EQ(read.lineEnd, form.eol);
            // One line end throughout: no other kind is left anywhere.
            std::string ends;
            for (const char c : after)
                if (c == '\r' || c == '\n') ends += c;
            std::string expected;
            while (expected.size() < ends.size()) expected += form.eol;
            EXPECT_EQ(ends, expected);
        }
        // A file made afresh: LF, no mark.
        SCOPED_TRACE(std::string(kind.name) + " made afresh");
        std::remove(kind.file.c_str());
        ASSERT_TRUE(kind.rewrite());
        const std::string made = Read(kind.file);
        EXPECT_EQ(text::TextForm::Of(made), text::TextForm{}) << made;
    }
}

}  // namespace
