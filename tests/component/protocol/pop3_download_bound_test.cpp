// Downloads at the edges of size: a reply bounded by its message's listed
// size, and sizes past 32 bits shown within them.
#include <gtest/gtest.h>

#include "component/protocol/out_params.h"
#include "tests/component/fake_pop3/fake_pop3_server.h"
#include "tests/component/protocol/client_harness.h"

using namespace fakepop3;
using namespace harness;

using namespace component::protocol;

namespace {

const std::string kPlain = "Subject: plain\r\n\r\nbody\r\n";

// What a download of a message listed as `listed` bytes may store.
constexpr std::int64_t Limit(std::int64_t listed) { return 2 * listed + (1 << 20); }

// A message of exactly `bytes` bytes (at least 32), of lines that need no
// stuffing.
std::string MessageOf(std::size_t bytes) {
    std::string message = "Subject: bound\r\n\r\n";
    while (bytes - message.size() > 80) message += std::string(78, 'x') + "\r\n";
    message += std::string(bytes - message.size() - 2, 'y') + "\r\n";
    return message;
}

// The session with one message listed as `listed` bytes, then the reply to
// its RETR or TOP.
Script ListedAs(std::int64_t listed, const Script& reply) {
    Script s =
        LoginAndReplies("1 " + std::to_string(listed), "1 " + std::to_string(listed) + "\r\n", "1 u1\r\n");
    s.push_back(Receive());
    s.insert(s.end(), reply.begin(), reply.end());
    return s;
}

std::string TooLong(std::int64_t listed) {
    return "Message 1 is longer than its listed size of " + std::to_string(listed) +
           " bytes allows: the server sent more than " + std::to_string(Limit(listed)) + " bytes.";
}

struct BoundCase {
    const char* name;
    std::int64_t listed;
    Script reply;
    enum class Ask { Get, GetHeaders, GetIntoMissingFolder } ask;
    std::string stored;  // the message as kept; none when the download fails
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class DownloadBound : public testing::TestWithParam<BoundCase> {};

// A reply within the bound is the message; one past it fails the download
// with 30036 and a text naming the message, leaves no partial file, and
// ends the session (a reply that never ends could not be read to its end).
TEST_P(DownloadBound, EndsTheSessionOnlyPastTwiceTheListedSizeAndAMebibyte) {
    const BoundCase& p = GetParam();
    FakePop3Server server({ListedAs(p.listed, p.reply), LoginAndList({kPlain})});
    Client c;
    c.Settings(server.port(), true);
    ASSERT_EQ(c.pop3->Connect(), com::S_OK);
    const int before = TempMessageFiles();
    const auto message = c.Message(0);
    if (p.ask == BoundCase::Ask::GetIntoMissingFolder)
        message->put_Filename(Wide("/nonexistent/x.eml").Get());
    const com::HRESULT hr = p.ask == BoundCase::Ask::GetHeaders ? message->GetHeaders() : message->Get();
    if (!p.stored.empty()) {
        EXPECT_EQ(hr, com::S_OK);
        EXPECT_EQ(Body(message.Get()), p.stored);
        EXPECT_EQ(c.State(), Connected);
        EXPECT_EQ(c.pop3->Disconnect(), com::S_OK);
        return;
    }
    EXPECT_EQ(hr, com::CtlError(30036));
    EXPECT_EQ(ErrorDescription(), TooLong(p.listed));
    EXPECT_EQ(c.LastError(), 30036);
    EXPECT_EQ(c.LastErrorText(), TooLong(p.listed));
    EXPECT_EQ(c.notify->events.back(), "Disconnected 30036 " + TooLong(p.listed));
    EXPECT_EQ(c.notify->Count("Received"), 0);
    EXPECT_EQ(c.State(), Disconnected);
    EXPECT_EQ(Body(message.Get()), "");
    EXPECT_EQ(TempMessageFiles(), before);
    // The server is left at once, and the object goes on.
    ASSERT_TRUE(PumpUntil([&] { return server.ended(0); }));
    ASSERT_EQ(c.pop3->Connect(), com::S_OK);
    EXPECT_EQ(c.Count(), 1);
}

const std::string kAtTheBound = MessageOf(static_cast<std::size_t>(Limit(100)));
const std::string kPastTheBound = MessageOf(static_cast<std::size_t>(Limit(100) + 1));
const std::string kHeadersAtTheBound = MessageOf(static_cast<std::size_t>(Limit(100) - 2));

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadBound,
    testing::Values(
        BoundCase{"AtTheBound", 100, {Send(RetrReply(kAtTheBound))}, BoundCase::Ask::Get, kAtTheBound},
        BoundCase{"OneBytePastTheBound", 100, {Send(RetrReply(kPastTheBound))}, BoundCase::Ask::Get, {}},
        // A TOP reply takes one more empty line at its end.
        BoundCase{"HeadersAtTheBound",
                  100,
                  {Send(RetrReply(kHeadersAtTheBound))},
                  BoundCase::Ask::GetHeaders,
                  kHeadersAtTheBound + "\r\n"},
        BoundCase{"RetrThatNeverEnds",
                  5000,
                  {Send("+OK\r\nSubject: endless\r\n\r\n"), Drip(std::string(998, 'e') + "\r\n", 0)},
                  BoundCase::Ask::Get,
                  {}},
        BoundCase{"TopThatNeverEnds",
                  5000,
                  {Send("+OK\r\nSubject: endless\r\n"), Drip("X-Header: again\r\n", 0)},
                  BoundCase::Ask::GetHeaders,
                  {}},
        // The reply is read and dropped, as the file cannot be written: it
        // must end too.
        BoundCase{"DroppedReplyThatNeverEnds",
                  5000,
                  {Send("+OK\r\n"), Drip(std::string(998, 'd') + "\r\n", 0)},
                  BoundCase::Ask::GetIntoMissingFolder,
                  {}}),
    [](const auto& info) { return info.param.name; });

TEST(DownloadBound, MemoryStaysFlatWhileAReplyRunsToTheBound) {
    const std::int64_t listed = std::int64_t{8} << 20;
    FakePop3Server server({ListedAs(listed, {Send("+OK\r\n"), Drip(std::string(998, 'm') + "\r\n", 0)})});
    Client c;
    c.Settings(server.port(), true);
    ASSERT_EQ(c.pop3->Connect(), com::S_OK);
    const std::size_t base = HeapInUse();
    std::size_t peak = base;
    int progress = 0;
    c.notify->onEvent = [&](const std::string& e) {
        if (e.starts_with("Progress") && ++progress % 64 != 0) return;
        peak = std::max(peak, HeapInUse());
    };
    EXPECT_EQ(c.Message(0)->Get(), com::CtlError(30036));
    // Thousands of lines arrived before the bound: the samples were taken
    // along the whole reply.
    EXPECT_GT(progress, 16000);
    EXPECT_LT(peak - base, std::size_t{4} << 20);
}

// Size and Progress are 32-bit: a size past them reads as the largest
// 32-bit value, never as a wrapped negative one.
TEST(DownloadBound, SizesPastThirtyTwoBitsAreShownAsTheLargestValue) {
    struct Case {
        std::int64_t listed;
        std::int32_t shown;
    };
    for (const Case& k : {Case{2147483647, 2147483647}, Case{2147483648, 2147483647},
                          Case{5000000000, 2147483647}, Case{2147483646, 2147483646}}) {
        SCOPED_TRACE(k.listed);
        FakePop3Server server({ListedAs(k.listed, {Send(RetrReply(kPlain))})});
        Client c;
        c.Settings(server.port(), true);
        ASSERT_EQ(c.pop3->Connect(), com::S_OK);
        std::int32_t size = 0;
        ASSERT_EQ(c.Message(0)->get_Size(&size), com::S_OK);
        EXPECT_EQ(size, k.shown);
        c.notify->recordProgress = true;
        c.notify->events.clear();
        ASSERT_EQ(c.Message(0)->Get(), com::S_OK);
        const std::string shown = std::to_string(k.shown);
        EXPECT_EQ(c.notify->events.front(), "StateChange 4");
        EXPECT_EQ(c.notify->events[1], "Progress 0 " + shown);
        // The message ended short of its size: the bar is taken to its end.
        EXPECT_EQ(c.notify->events.end()[-4], "Progress " + shown + " " + shown);
        EXPECT_EQ(Body(c.Message(0).Get()), kPlain);
    }
}

// What a 64-bit count becomes in a 32-bit Progress position or Size.
TEST(DownloadBound, CountsPastThirtyTwoBitsStayAtTheLargestValue) {
    struct Case {
        std::int64_t count;
        std::int32_t shown;
    };
    for (const Case& k : {Case{0, 0}, Case{2147483646, 2147483646}, Case{2147483647, 2147483647},
                          Case{2147483648, 2147483647}, Case{4294967296 + 5, 2147483647},
                          Case{INT64_MAX, 2147483647}, Case{-2147483649, -2147483647 - 1}}) {
        SCOPED_TRACE(k.count);
        EXPECT_EQ(ClampToLong(k.count), k.shown);
    }
}

}  // namespace
