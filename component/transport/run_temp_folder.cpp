#include "component/transport/run_temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/loop/message_loop.h"

namespace component::transport {

namespace {

constexpr std::string_view kRunPrefix = "qelpop3-";
constexpr std::size_t kRunNameLength = kRunPrefix.size() + 6;  // mkdtemp's six characters
// Entries a step of the sweep removes before the loop goes on.
constexpr std::size_t kSweepStep = 16;

std::string TempFolder() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void Reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// A listing of the folder `fd` stands for, with a descriptor of its own.
Dir ListingOf(const Fd& fd) {
    const int copy = fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return nullptr;
    Dir dir(fdopendir(copy));
    if (!dir) close(copy);
    return dir;
}

Fd OpenFolder(int at, const char* name) {
    return Fd(openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Whether `path` still names the folder `fd` stands for.
bool StillNamed(const Fd& fd, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return fstat(fd.get(), &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

struct RunFolder {
    std::string tempFolder;
    std::string path;
    Fd lock;
};

// A folder of this run's own in `tempFolder`, locked. A sweep may take a
// new folder for an ended run's in the moment before it is locked, and
// remove it: the folder is made again then.
std::optional<RunFolder> MakeRunFolder(const std::string& tempFolder) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string path = tempFolder + "/" + std::string(kRunPrefix) + "XXXXXX";
        if (mkdtemp(path.data()) == nullptr) return std::nullopt;
        Fd fd = OpenFolder(AT_FDCWD, path.c_str());
        if (fd && flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, path))
            return RunFolder{tempFolder, std::move(path), std::move(fd)};
    }
    return std::nullopt;
}

// This process's run folders, one per temporary folder it used. Never
// freed: files may still be made while the process ends.
class RunFolders {
public:
    static RunFolders& Get() {
        static RunFolders* const runs = [] {
            auto* made = new RunFolders;
            // What is left in a folder at the end (a message a client never
            // released) is removed by the next run's sweep.
            std::atexit([] { Get().RemoveEmpty(); });
            return made;
        }();
        return *runs;
    }

    // The folder for files in `tempFolder`; empty when none can be made.
    std::string For(const std::string& tempFolder) {
        const std::lock_guard lock(mutex_);
        for (const RunFolder& run : folders_)
            if (run.tempFolder == tempFolder) return run.path;
        std::optional<RunFolder> made = MakeRunFolder(tempFolder);
        if (!made) return {};
        folders_.push_back(std::move(*made));
        return folders_.back().path;
    }

private:
    void RemoveEmpty() {
        const std::lock_guard lock(mutex_);
        for (RunFolder& run : folders_) {
            if (StillNamed(run.lock, run.path)) rmdir(run.path.c_str());
        }
    }

    std::mutex mutex_;
    std::vector<RunFolder> folders_;
};

void PostSweepStep(const std::shared_ptr<EndedRunSweep>& sweep) {
    platform::loop::Post([sweep] {
        if (sweep->Step(kSweepStep)) PostSweepStep(sweep);
    }).Detach();
}

}  // namespace

int CreateTempFile(std::string_view prefix, std::string_view suffix, std::string& path) {
    const std::string tempFolder = TempFolder();
    const std::string run = RunFolders::Get().For(tempFolder);
    const std::string name = std::string(prefix) + "XXXXXX" + std::string(suffix);
    // The run's folder may have been removed from outside: the temporary
    // folder itself takes the file then.
    for (const std::string& folder : {run, tempFolder}) {
        if (folder.empty()) continue;
        std::string pattern = folder + "/" + name;
        const int fd = mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
        if (fd < 0) continue;
        path = std::move(pattern);
        return fd;
    }
    return -1;
}

void SweepEndedRunsLater() {
    static std::once_flag once;
    std::call_once(once, [] { PostSweepStep(std::make_shared<EndedRunSweep>(TempFolder())); });
}

struct EndedRunSweep::State {
    Fd root;
    Dir listing;
    // The ended run's folder being emptied, locked, its name and listing.
    Fd folder;
    std::string folderName;
    Dir inside;
};

EndedRunSweep::EndedRunSweep(const std::string& tempFolder) : state_(std::make_unique<State>()) {
    state_->root = OpenFolder(AT_FDCWD, tempFolder.c_str());
    if (state_->root) state_->listing = ListingOf(state_->root);
}

EndedRunSweep::~EndedRunSweep() = default;

bool EndedRunSweep::NextFolder() {
    State& s = *state_;
    if (!s.listing) return false;
    while (const dirent* entry = readdir(s.listing.get())) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kRunPrefix) || name.size() != kRunNameLength) continue;
        Fd fd = OpenFolder(s.root.get(), entry->d_name);
        struct stat info {};
        if (!fd || fstat(fd.get(), &info) != 0 || info.st_uid != geteuid()) continue;
        // A live run holds its folder locked (this one's own too).
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        s.inside = ListingOf(fd);
        if (!s.inside) continue;
        s.folder = std::move(fd);
        s.folderName = name;
        return true;
    }
    s.listing.reset();
    return false;
}

bool EndedRunSweep::Step(std::size_t entries) {
    State& s = *state_;
    while (entries > 0) {
        if (!s.inside && !NextFolder()) return false;
        const dirent* entry = readdir(s.inside.get());
        if (entry == nullptr) {
            s.inside.reset();
            if (unlinkat(s.root.get(), s.folderName.c_str(), AT_REMOVEDIR) == 0) ++removed_;
            s.folder.Reset();
            --entries;
            continue;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // A run makes files only; anything else stays, and so does its folder.
        unlinkat(s.folder.get(), entry->d_name, 0);
        --entries;
    }
    return true;
}

}  // namespace component::transport
