#include "component/protocol/sliced_release.h"

#include <chrono>
#include <deque>
#include <utility>

#include "platform/loop/message_loop.h"

namespace component::protocol {

namespace {

// What one turn of the loop spends releasing.
constexpr auto kSlice = std::chrono::milliseconds(2);
// Messages released between two looks at the clock.
constexpr int kBetweenClockReads = 32;

// Set once the queue is being destroyed (the program ends): from then on a
// message is released at once.
bool gAtOnce = false;

struct Pending {
    std::deque<com::ComPtr<CPop3Msg>> messages;
    platform::loop::SourceHandle drain;

    Pending() = default;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
    ~Pending() {
        gAtOnce = true;
        drain.Reset();
        while (!messages.empty()) ReleaseFirst();
    }
    // Taken out before it goes: its release may queue its own parts.
    void ReleaseFirst() {
        com::ComPtr<CPop3Msg> first = std::move(messages.front());
        messages.pop_front();
        first.Reset();
    }
};

Pending& Queue() {
    static Pending pending;
    return pending;
}

void Drain() {
    Pending& pending = Queue();
    const auto until = std::chrono::steady_clock::now() + kSlice;
    do {
        for (int i = 0; i < kBetweenClockReads && !pending.messages.empty(); ++i) pending.ReleaseFirst();
    } while (!pending.messages.empty() && std::chrono::steady_clock::now() < until);
    if (!pending.messages.empty()) pending.drain = platform::loop::Post(Drain);
}

}  // namespace

void ReleaseInSlices(std::vector<com::ComPtr<CPop3Msg>> messages) {
    if (gAtOnce) return;
    Pending& pending = Queue();
    for (com::ComPtr<CPop3Msg>& message : messages)
        if (message && message->HoldsOnlyMemory()) pending.messages.push_back(std::move(message));
    // The rest (a file to remove, a client's tag) goes here, with the vector.
    if (!pending.messages.empty() && !pending.drain.Active()) pending.drain = platform::loop::Post(Drain);
}

}  // namespace component::protocol
