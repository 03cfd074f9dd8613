#include "platform/desktop/autostart_entry.h"

#include "tests/platform/desktop/desktop_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

namespace platform::desktop {
namespace {

QString ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The permission bits of path; 0 when it is not there.
unsigned Mode(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

TEST(AutostartEntry, ExecValueQuotesAndEscapesThePath) {
    struct Case {
        const char* path;
        const char* exec;
    };
    const Case cases[] = {
        {"/usr/bin/veltrane", R"("/usr/bin/veltrane")"},
        {"/opt/My Apps/Veltrane", R"("/opt/My Apps/Veltrane")"},
        {R"(/a"b/c)", R"("/a\\"b/c")"},
        {"/a$b/`c`", R"("/a\\$b/\\`c\\`")"},
        {R"(/a\b)", R"("/a\\\\b")"},
        {"/100%/v", R"("/100%%/v")"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutostartEntry::ExecValue(c.path).toStdString(), c.exec) << c.path;
        EXPECT_EQ(AutostartEntry::ProgramOfExec(c.exec), QString(c.path)) << c.exec;
    }
}

TEST(AutostartEntry, ProgramOfExecReadsEntriesWrittenByHand) {
    EXPECT_EQ(AutostartEntry::ProgramOfExec("/usr/bin/veltrane --hidden %U"), QString("/usr/bin/veltrane"));
    EXPECT_EQ(AutostartEntry::ProgramOfExec(R"(/opt/My\sApps/v)"), QString("/opt/My"));
    EXPECT_EQ(AutostartEntry::ProgramOfExec(R"("/opt/My\sApps/v" -x)"), QString("/opt/My Apps/v"));
    EXPECT_EQ(AutostartEntry::ProgramOfExec(R"("/unterminated)"), std::nullopt);
    EXPECT_EQ(AutostartEntry::ProgramOfExec("   "), std::nullopt);
}

TEST(AutostartEntry, WriteReadReplaceAndRemove) {
    const AutostartEntry entry("Veltrane");
    EXPECT_EQ(entry.program(), std::nullopt);
    EXPECT_TRUE(entry.remove()) << "nothing to remove is no failure";

    ASSERT_TRUE(entry.write("/opt/Velt rane/Veltrane"));
    EXPECT_EQ(entry.program(), QString("/opt/Velt rane/Veltrane"));
    const QString text = ReadAll(entry.path());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nName=Veltrane\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=\"/opt/Velt rane/Veltrane\"\n")) << text.toStdString();

    ASSERT_TRUE(entry.write("/usr/bin/veltrane"));
    EXPECT_EQ(entry.program(), QString("/usr/bin/veltrane"));

    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(QFile::exists(entry.path()));
    EXPECT_EQ(entry.program(), std::nullopt);
}

// The entry names a command the session runs: whatever the umask, neither
// the folders made for it nor the entry can be changed by another user, and
// an entry left writable by others is put right when it is written.
TEST(AutostartEntry, NoOtherUserCanChangeTheEntryWhateverTheUmask) {
    const AutostartEntry entry("Veltrane");
    const std::filesystem::path file = entry.path().toStdString();
    const std::filesystem::path config = file.parent_path().parent_path();
    for (const mode_t umask : {0000, 0002, 0022, 0077}) {
        SCOPED_TRACE(umask);
        std::filesystem::remove_all(config);
        const mode_t before = ::umask(umask);
        ASSERT_TRUE(entry.write("/usr/bin/veltrane"));
        ::chmod(file.c_str(), 0666);
        const bool rewritten = entry.write("/usr/bin/veltrane");
        ::umask(before);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(Mode(config), 0700u);
        EXPECT_EQ(Mode(file.parent_path()), 0700u);
        EXPECT_EQ(Mode(file), 0644u);
        EXPECT_EQ(entry.program(), QString("/usr/bin/veltrane"));
    }
}

// A folder another user owns: made and given away when the test may do so,
// else the root folder (which no test writes into either way).
std::filesystem::path ForeignFolder(const std::filesystem::path& wanted) {
    if (::geteuid() != 0) return "/";
    std::filesystem::create_directories(wanted);
    if (::chown(wanted.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << wanted;
    return wanted;
}

// Whoever may change the entry's folder may change what the session starts:
// its folder is made the user's alone, or, being another user's, gets no entry.
TEST(AutostartEntry, TheEntrysFolderIsMadeTheUsersAloneOrGetsNoEntry) {
    const AutostartEntry entry("Veltrane");
    const std::filesystem::path file = entry.path().toStdString();
    const std::filesystem::path folder = file.parent_path();
    const std::filesystem::path elsewhere = folder.parent_path() / "elsewhere";
    struct Row {
        const char* name;
        mode_t before;                                // the folder's mode before; 0: made by make
        std::function<std::filesystem::path()> make;  // another user's folder the entry would go to
        mode_t after;
    };
    const Row rows[] = {
        {"open to all, as left earlier", 0777, nullptr, 0755},
        {"open to the group", 0775, nullptr, 0755},
        {"the user's alone", 0700, nullptr, 0700},
        {"another user's", 0,
         [&] {
             const std::filesystem::path foreign = ForeignFolder(folder);
             if (foreign != folder) std::filesystem::create_directory_symlink(foreign, folder);
             return foreign;
         },
         0},
        {"linked into another user's", 0700,
         [&] {
             const std::filesystem::path foreign = ForeignFolder(elsewhere);
             std::filesystem::create_symlink(foreign / "veltrane.desktop", file);
             return foreign;
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
        if (row.before != 0) {
            std::filesystem::create_directories(folder);
            ::chmod(folder.c_str(), row.before);
        }
        const std::filesystem::path foreign = row.make ? row.make() : std::filesystem::path();
        QString why;
        const bool written = entry.write("/usr/bin/veltrane", &why);
        if (foreign.empty()) {
            ASSERT_TRUE(written) << why.toStdString();
            EXPECT_EQ(Mode(folder), row.after);
            EXPECT_EQ(Mode(file), 0644u);
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(why.toStdString(), "The folder " + foreign.string() + " belongs to " +
                                         (foreign == "/" ? "root" : "nobody") +
                                         ", who could change what it starts: no entry is written into it.");
        EXPECT_FALSE(std::filesystem::exists(foreign / "Veltrane.desktop"));
        EXPECT_FALSE(std::filesystem::exists(foreign / "veltrane.desktop"));
    }
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(elsewhere);
}

TEST(AutostartEntry, RelativeProgramIsRefusedAndTheOldEntryKept) {
    const AutostartEntry entry("Veltrane");
    ASSERT_TRUE(entry.write("/usr/bin/veltrane"));
    EXPECT_FALSE(entry.write("veltrane"));
    EXPECT_FALSE(entry.write(""));
    EXPECT_EQ(entry.program(), QString("/usr/bin/veltrane"));
    entry.remove();
}

TEST(AutostartEntry, OnlyTheExecOfTheDesktopEntryGroupCounts) {
    const AutostartEntry entry("Veltrane");
    QDir().mkpath(QFileInfo(entry.path()).path());
    QFile file(entry.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "# comment\n[Desktop Action x]\nExec=/wrong\n[Desktop Entry]\nExec[de]=/localized\n"
        "Exec = /usr/bin/veltrane\n");
    file.close();
    EXPECT_EQ(entry.program(), QString("/usr/bin/veltrane"));
    entry.remove();
}

}  // namespace
}  // namespace platform::desktop
