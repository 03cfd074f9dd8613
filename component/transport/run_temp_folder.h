#pragma once
// Where the component's temporary files go: a folder of this run's own,
// "qelpop3-XXXXXX" in the temporary folder ($TMPDIR, else /tmp), mode 0700,
// which the process holds locked (flock) while it lives and removes at its
// end. A run that ends without removing its files (killed, crashed, out of
// memory) leaves its folder unlocked behind it: a later run removes such
// folders with what they hold, and never one that a live process holds.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace component::transport {

// A new empty file "<prefix>XXXXXX<suffix>" in this run's folder (in the
// temporary folder itself when no folder can be made there), created
// exclusively with mode 0600 and close-on-exec. Its descriptor, -1 when no
// file can be made; `path` receives its name.
int CreateTempFile(std::string_view prefix, std::string_view suffix, std::string& path);

// Removes, a few entries at a time from the loop, the folders that ended
// runs left in the temporary folder. Once per process; what it finds to do
// waits for the loop, so a start is never held up by it.
void SweepEndedRunsLater();

// The folders ended runs left in `tempFolder`, removed a step at a time.
class EndedRunSweep {
public:
    explicit EndedRunSweep(const std::string& tempFolder);
    ~EndedRunSweep();
    EndedRunSweep(const EndedRunSweep&) = delete;
    EndedRunSweep& operator=(const EndedRunSweep&) = delete;

    // Removes at most `entries` files or folders; false once all is done.
    bool Step(std::size_t entries);
    // The folders removed so far.
    std::size_t FoldersRemoved() const { return removed_; }

private:
    struct State;
    // Takes the next folder that no live run holds; false when none is left.
    bool NextFolder();

    std::unique_ptr<State> state_;
    std::size_t removed_ = 0;
};

}  // namespace component::transport
