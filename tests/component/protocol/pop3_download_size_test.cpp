// Downloads at the edges of size: lines of any length inside a message, a
// reply bounded by its message's listed size, and sizes past 32 bits shown
// within them.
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
    const HeapGrowth heap(*c.notify);
    EXPECT_EQ(c.Message(0)->Get(), com::CtlError(30036));
    // Thousands of lines arrived before the bound: the samples were taken
    // along the whole reply.
    EXPECT_GT(heap.Events(), 16000);
    EXPECT_LT(heap.Peak(), std::size_t{4} << 20);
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

constexpr std::size_t kReplyCap = std::size_t{10} << 20;  // what a status line may hold

struct LongLineCase {
    const char* name;
    std::string message;  // the first of two; RetrReply stuffs its dots
    bool headers;         // TOP instead of RETR
    std::string stored;   // what the first message holds afterwards
};
void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.name; }

class LongLine : public testing::TestWithParam<LongLineCase> {};

// A line inside a message is the message's bytes whatever its length: it is
// kept byte for byte (a whole message's written to its file as it comes, so
// memory stays flat), and the session goes on to the next message.
TEST_P(LongLine, IsKeptWholeAndTheSessionGoesOn) {
    const LongLineCase& p = GetParam();
    Script s = LoginAndList({p.message, kPlain});
    AppendRetr(s, p.message);
    AppendRetr(s, kPlain);
    FakePop3Server server({s});
    Client c;
    c.Settings(server.port(), true);
    ASSERT_EQ(c.pop3->Connect(), com::S_OK);
    {
        const HeapGrowth heap(*c.notify);
        ASSERT_EQ(p.headers ? c.Messages()->GetAllHeaders() : c.Messages()->GetAll(), com::S_OK);
        if (!p.headers) {
            EXPECT_LT(heap.Peak(), std::size_t{4} << 20);
        }
    }
    EXPECT_EQ(c.notify->Count("Received"), 2);
    EXPECT_TRUE(Body(c.Message(0).Get()) == p.stored) << "the message's bytes differ";
    EXPECT_EQ(Body(c.Message(1).Get()), p.headers ? kPlain + "\r\n" : kPlain);
    EXPECT_EQ(c.pop3->Disconnect(), com::S_OK);
    EXPECT_EQ(server.transcript(0).back(), "QUIT");
}

const std::string kPastTheCap = "Subject: long\r\n\r\n" + std::string(kReplyCap + 1, 'x') + "\r\nend\r\n";
const std::string kDottedPastTheCap = "Subject: dots\r\n\r\n." + std::string(kReplyCap, 'x') + "\r\n";
// Carriage returns run across where the line is cut into pieces; the last
// one stays in the line, the line end being the CR LF after it.
const std::string kCarriageReturns =
    "Subject: cr\r\n\r\n" + std::string(200000, 'y') + std::string(70000, '\r') + "\r\nend\r\n";
const std::string kLongHeader =
    "X-Long: " + std::string(std::size_t{2} << 20, 'h') + "\r\nSubject: top\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LongLine,
    testing::Values(LongLineCase{"BodyLinePastTheReplyCap", kPastTheCap, false, kPastTheCap},
                    LongLineCase{"StuffedLinePastTheReplyCap", kDottedPastTheCap, false, kDottedPastTheCap},
                    LongLineCase{"LineEndingInCarriageReturns", kCarriageReturns, false, kCarriageReturns},
                    LongLineCase{"HeaderLineOfTwoMebibytesInTop", kLongHeader, true, kLongHeader + "\r\n"}),
    [](const auto& info) { return info.param.name; });

// The 10 MiB cap stays for the lines the session reads as replies.
TEST(LongLine, StatusLinesAndListingsKeepTheReplyCap) {
    struct Case {
        const char* name;
        Script script;
        bool listing;          // the line is in the listing: Connect fails
        std::int32_t outcome;  // 0: the message arrives
    };
    const std::string underTheCap = "+OK " + std::string(kReplyCap - (64 << 10), 'o') + "\r\n";
    Script list = LoginAndReplies("1 24", "1 " + std::string(kReplyCap + 1, '9') + "\r\n", "1 u1\r\n");
    for (const Case& k : {
             Case{"RetrStatusLineUnderTheCap",
                  {Send(underTheCap +
                        RetrReply(kPlain).substr(std::string("+OK message follows\r\n").size()))},
                  false,
                  0},
             Case{"RetrStatusLinePastTheCap", {Fill(kReplyCap + 1)}, false, 30006},
             Case{"ListLinePastTheCap", list, true, 30006},
         }) {
        SCOPED_TRACE(k.name);
        Script s = k.listing ? k.script : LoginAndList({kPlain});
        if (!k.listing) {
            s.push_back(Receive());
            s.insert(s.end(), k.script.begin(), k.script.end());
        }
        FakePop3Server server({s});
        Client c;
        c.Settings(server.port(), true);
        const com::HRESULT connected = c.pop3->Connect();
        if (k.listing) {
            EXPECT_EQ(connected, com::CtlError(static_cast<std::uint16_t>(k.outcome)));
            continue;
        }
        ASSERT_EQ(connected, com::S_OK);
        const com::HRESULT hr = c.Message(0)->Get();
        if (k.outcome == 0) {
            EXPECT_EQ(hr, com::S_OK);
            EXPECT_EQ(Body(c.Message(0).Get()), kPlain);
            continue;
        }
        EXPECT_EQ(hr, com::CtlError(static_cast<std::uint16_t>(k.outcome)));
        EXPECT_EQ(c.notify->events.back(), "Disconnected 30006 Failed to execute command.");
    }
}

// A reply to TOP is held in memory, at most 10 MiB: a longer one fails the
// request with 30036, and the session goes on.
TEST(LongLine, TopReplyPastTheMemoryFailsTheRequestOnly) {
    const std::string big = "Subject: big\r\n\r\n" + std::string(kReplyCap, 'b') + "\r\n";
    for (const bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        Script s = LoginAndList({big, kPlain});
        AppendRetr(s, big);
        AppendRetr(s, kPlain);
        FakePop3Server server({s});
        Client c;
        c.Settings(server.port(), true);
        ASSERT_EQ(c.pop3->Connect(), com::S_OK);
        c.pop3->put_Blocking(com::ToVariantBool(blocking));
        const com::HRESULT hr = c.Message(0)->GetLines(-1);
        const std::string text =
            "Message 1: the reply to TOP holds more than the 10485760 bytes a download into memory may take.";
        if (blocking) {
            EXPECT_EQ(hr, com::CtlError(30036));
            EXPECT_EQ(ErrorDescription(), text);
        } else {
            ASSERT_TRUE(PumpUntil([&] { return c.notify->Count("Done") > 0; }));
        }
        EXPECT_EQ(c.notify->events.back(), "Done 30036 " + text + " -1");
        EXPECT_EQ(c.LastErrorText(), text);
        EXPECT_EQ(Body(c.Message(0).Get()), "");
        c.pop3->put_Blocking(com::VARIANT_TRUE);
        EXPECT_EQ(c.Message(1)->Get(), com::S_OK);
        EXPECT_EQ(Body(c.Message(1).Get()), kPlain);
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
