// TLS against scripted servers that misbehave: a handshake that never ends,
// garbage or a hang-up instead of a ServerHello, STLS refused, and plain
// text slipped in after the server agreed to STLS. Each ends the session
// with its code and one Disconnected event, and no login leaves the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/component/fake_pop3/fake_pop3_server.h"
#include "tests/component/protocol/client_harness.h"

using namespace fakepop3;
using namespace harness;

namespace {

struct TlsCase {
    const char* name;
    Pop3SecurityEnum security;
    Script script;
    std::int32_t code;
    bool loggedIn;  // the server heard USER
};
void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class TlsFailures : public testing::TestWithParam<TlsCase> {};

TEST_P(TlsFailures, EndWithTheirCode) {
    const auto& p = GetParam();
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        FakePop3Server server({p.script});
        Client c;
        c.pop3->put_Security(p.security);
        c.Settings(server.port(), blocking);
        c.pop3->put_Timeout(1);
        ExpectConnectOutcome(c, blocking, p.code);
        EXPECT_EQ(c.LastError(), p.code) << c.LastErrorText();
        if (p.code != 0) {
            EXPECT_EQ(c.notify->Count("Disconnected " + std::to_string(p.code) + " "), 1);
            EXPECT_EQ(c.State(), Disconnected);
        }
        EXPECT_EQ(c.notify->Count("HostCertificate"), 0);
        c.pop3->Disconnect();
        const auto heard = server.transcript(0);
        const bool user =
            std::any_of(heard.begin(), heard.end(), [](const auto& l) { return l.starts_with("USER"); });
        EXPECT_EQ(user, p.loggedIn);
    }
}

const Script kLogin = {Receive(), Send("+OK\r\n"),
                       Receive(), Send("+OK\r\n"),
                       Receive(), Send("+OK 1 10\r\n"),
                       Receive(), Send("+OK\r\n1 10\r\n.\r\n"),
                       Receive(), Send("+OK\r\n1 a\r\n.\r\n")};

INSTANTIATE_TEST_SUITE_P(
    Cases, TlsFailures,
    testing::Values(
        // The server takes the ClientHello and says nothing: the idle time-out ends it.
        TlsCase{"HandshakeNeverAnswered", SecurityImplicit, {}, 10060, false},
        TlsCase{
            "GarbageInsteadOfServerHello", SecurityImplicit, {Send("+OK this is no TLS\r\n")}, 60000, false},
        TlsCase{"HangUpInsteadOfServerHello", SecurityImplicit, {Close()}, 60000, false},
        // The hang-up comes once the client waits for the ServerHello: it
        // reaches the socket as a close, not as a failed handshake step.
        TlsCase{"HangUpWhileAwaitingServerHello", SecurityImplicit, {Pause(300), Close()}, 60000, false},
        TlsCase{"StlsHangUpWhileAwaitingServerHello",
                SecurityRequired,
                {Send("+OK ready\r\n"), Receive(), Send("+OK begin TLS\r\n"), Pause(300), Close()},
                60000,
                false},
        TlsCase{"StlsRefusedUnderRequired",
                SecurityRequired,
                {Send("+OK ready\r\n"), Receive(), Send("-ERR not here\r\n")},
                30021,
                false},
        TlsCase{"StlsRefusedUnderAllowedGoesOnInPlain", SecurityAllowed,
                Then({Send("+OK ready\r\n"), Receive(), Send("-ERR not here\r\n")}, kLogin), 0, true},
        // A man in the middle answers for the server right behind its +OK.
        TlsCase{"PlainTextRightAfterStlsReply",
                SecurityRequired,
                {Send("+OK ready\r\n"), Receive(), Send("+OK begin TLS\r\n+OK no password needed\r\n")},
                60000,
                false},
        TlsCase{"PlainTextInsteadOfServerHello",
                SecurityAllowed,
                {Send("+OK ready\r\n"), Receive(), Send("+OK begin TLS\r\n"), Pause(100), Send("+OK\r\n")},
                60000,
                false}),
    [](const auto& info) { return info.param.name; });

// ---- The end of the connection --------------------------------------------

// Seconds: far more than any case here takes to end.
constexpr int kEndTimeout = 30;
const std::string kMessage = "Subject: x\r\n\r\nfirst line\r\nsecond line\r\n";
// The login and listing of one message, without the greeting.
Script ListedAfterGreeting() {
    Script s = LoginAndList({kMessage});
    s.erase(s.begin());
    return s;
}
Script Implicit(const Script& tail) { return Then({StartTls(), Send("+OK ready\r\n")}, tail); }
Script Stls(const Script& tail) {
    return Then({Send("+OK ready\r\n"), Receive(), Send("+OK begin TLS\r\n"), StartTls()}, tail);
}
const Script kHalfMessage = {Receive(), Send("+OK\r\nSubject: x\r\n\r\nfirst line\r\n")};

struct EndCase {
    const char* name;
    Pop3SecurityEnum security;
    Script script;
    enum When { InTheLogin, InADownload, WhileIdle } when;
    std::int32_t code;
    std::string text;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ConnectionEnd : public testing::TestWithParam<EndCase> {};

// A TLS stream's end (close_notify) ends the session as a TCP close does, at
// once, though the TCP connection stays open: nothing more can come.
TEST_P(ConnectionEnd, EndsTheSessionAtOnce) {
    const auto& p = GetParam();
    FakePop3Server server({p.script});
    Client c;
    c.pop3->put_Security(p.security);
    c.Settings(server.port(), true);
    c.pop3->put_Timeout(kEndTimeout);
    const auto start = std::chrono::steady_clock::now();
    switch (p.when) {
        case EndCase::InTheLogin:
            EXPECT_EQ(c.pop3->Connect(), com::CtlError(static_cast<std::uint16_t>(p.code)));
            break;
        case EndCase::InADownload:
            ASSERT_EQ(c.pop3->Connect(), com::S_OK) << c.LastErrorText();
            EXPECT_EQ(c.Messages()->GetAll(), com::CtlError(static_cast<std::uint16_t>(p.code)));
            EXPECT_EQ(c.notify->Count("Received"), 0);
            break;
        case EndCase::WhileIdle:
            ASSERT_EQ(c.pop3->Connect(), com::S_OK) << c.LastErrorText();
            EXPECT_TRUE(PumpUntil([&] { return c.notify->Count("Disconnected") > 0; },
                                  std::chrono::seconds(kEndTimeout)));
            break;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kEndTimeout / 3));
    EXPECT_EQ(c.LastError(), p.code);
    EXPECT_EQ(c.State(), Disconnected);
    EXPECT_EQ(c.notify->Count("Disconnected"), 1);
    EXPECT_EQ(c.notify->events.back(), "Disconnected " + std::to_string(p.code) + " " + p.text);
}

const std::string kReset = "The current socket connection has been reset.";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionEnd,
    testing::Values(EndCase{"TcpCloseInsideAMessage", SecurityNone,
                            Then(LoginAndList({kMessage}), Then(kHalfMessage, {Close()})),
                            EndCase::InADownload, 10054, kReset},
                    EndCase{"CloseNotifyInsideAMessage", SecurityImplicit,
                            Implicit(Then(ListedAfterGreeting(), Then(kHalfMessage, {CloseNotify()}))),
                            EndCase::InADownload, 10054, kReset},
                    EndCase{"CloseNotifyInsideAMessageAfterStls", SecurityRequired,
                            Stls(Then(ListedAfterGreeting(), Then(kHalfMessage, {CloseNotify()}))),
                            EndCase::InADownload, 10054, kReset},
                    EndCase{"CloseNotifyInTheLogin", SecurityImplicit, Implicit({Receive(), CloseNotify()}),
                            EndCase::InTheLogin, 10054, kReset},
                    EndCase{"TcpCloseWhileIdle", SecurityNone, Then(LoginAndList({kMessage}), {Close()}),
                            EndCase::WhileIdle, 0, "No error."},
                    EndCase{"CloseNotifyWhileIdle", SecurityImplicit,
                            Implicit(Then(ListedAfterGreeting(), {CloseNotify()})), EndCase::WhileIdle, 0,
                            "No error."}),
    [](const auto& info) { return info.param.name; });

// A refused certificate ends the session with 10053 and says what was wrong with it.
TEST(CertificateRefusal, TextNamesTheCertificatesFault) {
    FakePop3Server server({Implicit({})});
    Client c;
    c.pop3->put_Security(SecurityImplicit);
    c.Settings(server.port(), true);
    c.notify->onHostCertificate = [](ICertificate*, com::VARIANT_BOOL* accept) {
        *accept = com::VARIANT_FALSE;
    };
    EXPECT_EQ(c.pop3->Connect(), com::CtlError(10053));
    const std::string text = "The server's certificate was refused: self-signed certificate.";
    EXPECT_EQ(c.LastErrorText(), text);
    EXPECT_EQ(ErrorDescription(), text);
    EXPECT_EQ(c.notify->events.back(), "Disconnected 10053 " + text);
    EXPECT_EQ(server.transcript(0), std::vector<std::string>{});
}

}  // namespace
