// The component's temporary files, in a folder each run holds locked.
#include "component/transport/run_temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/loop/message_loop.h"

using namespace component::transport;
namespace fs = std::filesystem;

namespace {

fs::path TempDir() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

void Touch(const fs::path& file) { std::ofstream(file) << "bytes"; }

// The folder of an ended run, holding `files` files.
fs::path EndedRun(const fs::path& in, const std::string& name, int files) {
    const fs::path folder = in / name;
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) Touch(folder / ("POP3" + std::to_string(100000 + i)));
    return folder;
}

// A folder held as a live run holds it, while this lives.
class LiveRun {
public:
    explicit LiveRun(const fs::path& folder) : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~LiveRun() { close(fd_); }
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

private:
    int fd_;
};

std::size_t SweepAll(const fs::path& folder) {
    EndedRunSweep sweep(folder);
    while (sweep.Step(16)) {
    }
    return sweep.FoldersRemoved();
}

TEST(RunTempFolder, FilesGoToAPrivateFolderOfTheRunThatItsOwnSweepLeaves) {
    std::string first;
    std::string second;
    const int a = CreateTempFile("POP3", "", first);
    const int b = CreateTempFile("QEL", ".tmp", second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    close(a);
    close(b);
    const fs::path run = fs::path(first).parent_path();
    EXPECT_EQ(run.parent_path(), TempDir());
    EXPECT_TRUE(run.filename().string().starts_with("qelpop3-"));
    EXPECT_EQ(run.filename().string().size(), 14u);
    EXPECT_EQ(fs::path(second).parent_path(), run);
    EXPECT_TRUE(fs::path(second).filename().string().starts_with("QEL"));
    EXPECT_TRUE(fs::path(second).filename().string().ends_with(".tmp"));
    EXPECT_EQ(fs::status(run).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_EQ(SweepAll(TempDir()), 0u);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    fs::remove(first);
    fs::remove(second);
}

// Only a folder of the run's form of name, of this user's and held by no
// live run is removed, with the files in it; links are not followed.
TEST(RunTempFolder, ASweepRemovesOnlyWhatEndedRunsLeft) {
    const fs::path in = TempDir() / "sweep";
    fs::remove_all(in);
    fs::create_directories(in);
    const fs::path ended = EndedRun(in, "qelpop3-AAAAAA", 40);
    const fs::path endedEmpty = EndedRun(in, "qelpop3-BBBBBB", 0);
    const fs::path live = EndedRun(in, "qelpop3-CCCCCC", 3);
    const fs::path otherLength = EndedRun(in, "qelpop3-DDDDDDD", 1);
    const fs::path outside = EndedRun(TempDir(), "sweep-outside", 2);
    fs::create_directory_symlink(outside, in / "qelpop3-EEEEEE");
    Touch(in / "qelpop3-FFFFFF");
    const fs::path withFolder = EndedRun(in, "qelpop3-GGGGGG", 2);
    fs::create_directory(withFolder / "inner");

    const LiveRun holding(live);
    EXPECT_EQ(SweepAll(in), 2u);
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_FALSE(fs::exists(endedEmpty));
    EXPECT_EQ(std::distance(fs::directory_iterator(live), {}), 3);
    EXPECT_TRUE(fs::exists(otherLength / "POP3100000"));
    EXPECT_TRUE(fs::is_symlink(in / "qelpop3-EEEEEE"));
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 2);
    EXPECT_TRUE(fs::is_regular_file(in / "qelpop3-FFFFFF"));
    // What is not a file stays, and so does its folder.
    EXPECT_TRUE(fs::exists(withFolder / "inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(withFolder), {}), 1);
    fs::remove_all(in);
    fs::remove_all(outside);
}

// Each step removes a few entries, so the loop it runs from goes on between
// them; the whole sweep takes its time from the loop, never from the start.
TEST(RunTempFolder, TheSweepRunsFromTheLoopAFewEntriesAStep) {
    const fs::path ended = EndedRun(TempDir(), "qelpop3-HHHHHH", 100);
    {
        EndedRunSweep sweep(TempDir());
        ASSERT_TRUE(sweep.Step(16));
        EXPECT_GE(std::distance(fs::directory_iterator(ended), {}), 100 - 16);
    }
    SweepEndedRunsLater();
    EXPECT_TRUE(fs::exists(ended)) << "nothing is removed before the loop runs";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (fs::exists(ended) && std::chrono::steady_clock::now() < deadline) platform::loop::PumpPending();
    EXPECT_FALSE(fs::exists(ended));
}

}  // namespace
