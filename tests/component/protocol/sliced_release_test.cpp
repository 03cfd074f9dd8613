// A mailbox let go of: the messages held in memory give their memory back
// within turns of the loop, and a message with a file of its own takes its
// file along at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "component/protocol/message_spool.h"
#include "component/protocol/pop3_msg.h"
#include "component/protocol/sliced_release.h"
#include "platform/loop/message_loop.h"

using component::protocol::CPop3Msg;
using component::protocol::MessageSpool;

namespace {

com::ComPtr<CPop3Msg> Downloaded(const std::string& line) {
    auto message = com::MakeComObject<CPop3Msg>();
    message->PrepareDownload(false);
    EXPECT_TRUE(message->BeginDownload(static_cast<std::int64_t>(line.size() + 2)));
    EXPECT_TRUE(message->AppendDownload(line));
    EXPECT_GE(message->FinishDownload(), 0);
    return message;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

TEST(SlicedRelease, MemoryComesBackWithinTurnsOfTheLoopAndAFileGoesAtOnce) {
    const std::string line(20 * 1024, 'x');
    constexpr int kMessages = 2000;
    const std::size_t held = kMessages * (line.size() + 2);
    std::vector<com::ComPtr<CPop3Msg>> mailbox;
    for (int i = 0; i < kMessages; ++i) mailbox.push_back(Downloaded(line));
    ASSERT_FALSE(MessageSpool::BudgetAllows(MessageSpool::kMemoryBudget - held + 1));

    auto filed = com::MakeComObject<CPop3Msg>();
    ASSERT_EQ(filed->WriteFile("Subject: filed\r\n\r\nbody\r\n"), com::S_OK);
    const std::string file = filed->FilenameAnsi();
    ASSERT_TRUE(Exists(file));
    mailbox.push_back(std::move(filed));

    component::protocol::ReleaseInSlices(std::move(mailbox));
    EXPECT_FALSE(Exists(file));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!MessageSpool::BudgetAllows(MessageSpool::kMemoryBudget) &&
           std::chrono::steady_clock::now() < deadline)
        platform::loop::PumpPending();
    EXPECT_TRUE(MessageSpool::BudgetAllows(MessageSpool::kMemoryBudget));
}
