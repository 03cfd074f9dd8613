// Downloads at the edges of size: a reply bounded by its message's listed
// size, sizes past 32 bits, and lines of any length inside a message.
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

// A message of exactly `bytes` bytes (at least 32), no line stuffed.
std::string MessageOf(std::size_t bytes) {
    std::string message = "Subject: bound\r\n\r\n";
    while (bytes - message.size() > 80) message += std::string(78, 'x') + "\r\n";
    message += std::string(bytes - message.size() - 2, 'y') + "\r\n";
    return message;
}

// The session with one message listed as `listed` bytes, then the reply to
// its RETR or TOP.
Script ListedAs(std::int64_t listed, const Script& reply) {
    const std::string size = std::to_string(listed);
    return Then(LoginAndReplies("1 " + size, "1 " + size + "\r\n", "1 u1\r\n"), Then({Receive()}, reply));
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
    int samples = 0;     // heap samples taken at the least, along a long reply
};
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class DownloadBound : public testing::TestWithParam<BoundCase> {};

// A reply within the bound is the message; one past it fails the download
// with 30036 and a text naming the message, leaves no partial file, and
// ends the session (a reply that never ends could not be read to its end).
// Memory stays flat all the while.
TEST_P(DownloadBound, EndsTheSessionOnlyPastTwiceTheListedSizeAndAMebibyte) {
    const BoundCase& p = GetParam();
    FakePop3Server server({ListedAs(p.listed, p.reply), LoginAndList({kPlain})});
    Client c;
    ASSERT_TRUE(c.LogIn(server.port()));
    const int before = TempMessageFiles();
    const auto message = c.Message(0);
    if (p.ask == BoundCase::Ask::GetIntoMissingFolder)
        message->put_Filename(Wide("/nonexistent/x.eml").Get());
    com::HRESULT hr;
    {
        const HeapGrowth heap(*c.notify);
        hr = p.ask == BoundCase::Ask::GetHeaders ? message->GetHeaders() : message->Get();
        EXPECT_LT(heap.Peak(), std::size_t{4} << 20);
        EXPECT_GE(heap.Events(), p.samples);
    }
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
                  {}},
        // Thousands of lines arrive before the bound, each a heap sample.
        BoundCase{"EightMebibytesThatNeverEnd",
                  std::int64_t{8} << 20,
                  {Send("+OK\r\n"), Drip(std::string(998, 'm') + "\r\n", 0)},
                  BoundCase::Ask::Get,
                  {},
                  16000}),
    [](const auto& info) { return info.param.name; });

// Size and Progress are 32-bit: a count past them reads as the largest
// 32-bit value, never as a wrapped one; the served ones are listed sizes.
TEST(DownloadBound, SizesPastThirtyTwoBitsAreShownAsTheLargestValue) {
    struct Case {
        std::int64_t listed;
        std::int32_t shown;
        bool served;
    };
    for (const Case& k : {Case{2147483647, 2147483647, true}, Case{2147483648, 2147483647, true},
                          Case{5000000000, 2147483647, true}, Case{2147483646, 2147483646, true},
                          Case{0, 0, false}, Case{4294967296 + 5, 2147483647, false},
                          Case{INT64_MAX, 2147483647, false}, Case{-2147483649, -2147483647 - 1, false}}) {
        SCOPED_TRACE(k.listed);
        EXPECT_EQ(ClampToLong(k.listed), k.shown);
        if (!k.served) continue;
        FakePop3Server server({ListedAs(k.listed, {Send(RetrReply(kPlain))})});
        Client c;
        ASSERT_TRUE(c.LogIn(server.port()));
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

// A line inside a message is kept byte for byte whatever its length, memory
// staying flat, and the session goes on.
TEST_P(LongLine, IsKeptWholeAndTheSessionGoesOn) {
    const LongLineCase& p = GetParam();
    Script s = LoginAndList({p.message, kPlain});
    AppendRetr(s, p.message);
    AppendRetr(s, kPlain);
    FakePop3Server server({s});
    Client c;
    ASSERT_TRUE(c.LogIn(server.port()));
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
        FakePop3Server server(
            {k.listing ? k.script : Then(LoginAndList({kPlain}), Then({Receive()}, k.script))});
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
        ASSERT_TRUE(c.LogIn(server.port()));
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

}  // namespace
