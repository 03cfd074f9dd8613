// Logins beyond ASCII against scripted servers that each take other bytes.
#include <gtest/gtest.h>

#include "tests/component/fake_pop3/fake_pop3_server.h"
#include "tests/component/protocol/client_harness.h"
#include "tests/support/line_client.h"

using namespace fakepop3;
using namespace harness;

namespace {

// "jörg" and "pässwörd" in both encodings; "Łukasz" has no Windows-1252 form.
const std::u16string kLogin = u"j\u00F6rg";
const std::u16string kPassword = u"p\u00E4ssw\u00F6rd";
const std::string kLogin1252 = "j\xF6rg";
const std::string kPassword1252 = "p\xE4ssw\xF6rd";
const std::string kLoginUtf8 = "j\xC3\xB6rg";
const std::string kPasswordUtf8 = "p\xC3\xA4ssw\xC3\xB6rd";
const std::u16string kPolishLogin = u"\u0141ukasz";
const std::string kPolishLoginUtf8 = "\xC5\x81ukasz";
const std::string kStamp = "<4711.1@fake.test>";

const std::string kOk = "+OK\r\n";
const std::string kAuthFailed = "-ERR [AUTH] Authentication failed.\r\n";

const Script kListing = {Receive(), Send("+OK 1 10\r\n"),       Receive(), Send("+OK\r\n1 10\r\n.\r\n"),
                         Receive(), Send("+OK\r\n1 a\r\n.\r\n")};
const std::vector<std::string> kListed = {"STAT", "LIST", "UIDL", "QUIT"};

std::vector<std::string> Heard(std::vector<std::string> login, const std::vector<std::string>& tail = {}) {
    login.insert(login.end(), tail.begin(), tail.end());
    return login;
}

// A server that takes only these bytes for USER and PASS.
Script AcceptsUserPass(const std::string& user, const std::string& pass) {
    return Then({Send("+OK ready\r\n"), Expect("USER " + user, kOk, "-ERR no such user\r\n"),
                 Expect("PASS " + pass, kOk, kAuthFailed)},
                kListing);
}

std::string Apop(const std::string& user, const std::string& pass) {
    return "APOP " + user + " " + testsupport::md5Hex(kStamp + pass);
}

struct LoginBytesCase {
    const char* name;
    std::u16string login;
    Pop3Authentications auth;
    std::vector<Script> sessions;
    std::vector<std::vector<std::string>> heard;  // per connection
    std::int32_t code = 0;
    std::string text = {};
};
void PrintTo(const LoginBytesCase& c, std::ostream* os) { *os << c.name; }

class LoginBytes : public testing::TestWithParam<LoginBytesCase> {};

TEST_P(LoginBytes, TriesWindows1252ThenUtf8) {
    const auto& p = GetParam();
    for (bool blocking : {true, false}) {
        SCOPED_TRACE(blocking ? "blocking" : "non-blocking");
        FakePop3Server server(p.sessions);
        Client c;
        c.Settings(server.port(), blocking);
        c.pop3->put_Login(com::Bstr(p.login).Get());
        c.pop3->put_Password(com::Bstr(kPassword).Get());
        c.pop3->put_Authentication(p.auth);
        ExpectConnectOutcome(c, blocking, p.code);
        EXPECT_EQ(c.LastError(), p.code) << c.LastErrorText();
        if (p.code == 0) {
            EXPECT_EQ(c.notify->Count("Connected"), 1);
            EXPECT_EQ(c.notify->Count("Disconnected"), 0);
            EXPECT_EQ(c.pop3->Disconnect(), com::S_OK);
        } else {
            EXPECT_EQ(c.LastErrorText(), p.text);
            EXPECT_EQ(c.notify->Count("Disconnected"), 1);
        }
        for (std::size_t i = 0; i < p.heard.size(); ++i) EXPECT_EQ(server.transcript(i), p.heard[i]) << i;
        EXPECT_EQ(server.accepted(), p.heard.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginBytes,
    testing::Values(
        LoginBytesCase{"Windows1252ServerTakesTheFirstTry",
                       kLogin,
                       AuthUserPass,
                       {AcceptsUserPass(kLogin1252, kPassword1252)},
                       {Heard({"USER " + kLogin1252, "PASS " + kPassword1252}, kListed)}},
        LoginBytesCase{"Utf8ServerGetsASecondTryOnTheSameConnection",
                       kLogin,
                       AuthUserPass,
                       {Then({Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send(kAuthFailed)},
                             Then({Expect("USER " + kLoginUtf8, kOk, "-ERR"),
                                   Expect("PASS " + kPasswordUtf8, kOk, kAuthFailed)},
                                  kListing))},
                       {Heard({"USER " + kLogin1252, "PASS " + kPassword1252, "USER " + kLoginUtf8,
                               "PASS " + kPasswordUtf8},
                              kListed)}},
        LoginBytesCase{
            "RefusedUserNameIsTriedInUtf8",
            kLogin,
            AuthUserPass,
            {Then({Send("+OK ready\r\n"), Expect("USER " + kLoginUtf8, kOk, "-ERR who?\r\n")},
                  Then({Expect("USER " + kLoginUtf8, kOk, "-ERR who?\r\n"),
                        Expect("PASS " + kPasswordUtf8, kOk, kAuthFailed)},
                       kListing))},
            {Heard({"USER " + kLogin1252, "USER " + kLoginUtf8, "PASS " + kPasswordUtf8}, kListed)}},
        LoginBytesCase{"ServerThatHangsUpAfterTheRefusalIsCalledAgain",
                       kLogin,
                       AuthUserPass,
                       {{Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send(kAuthFailed), Close()},
                        AcceptsUserPass(kLoginUtf8, kPasswordUtf8)},
                       {{"USER " + kLogin1252, "PASS " + kPassword1252},
                        Heard({"USER " + kLoginUtf8, "PASS " + kPasswordUtf8}, kListed)}},
        LoginBytesCase{
            "BothTriesRefused",
            kLogin,
            AuthUserPass,
            {{Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send(kAuthFailed), Receive(), Send(kOk),
              Receive(), Send("-ERR still no\r\n")}},
            {{"USER " + kLogin1252, "PASS " + kPassword1252, "USER " + kLoginUtf8, "PASS " + kPasswordUtf8}},
            30005,
            "Login ERROR: still no"},
        // One more try, not one per connection: a second hang-up ends it.
        LoginBytesCase{
            "SecondConnectionRefusedToo",
            kLogin,
            AuthUserPass,
            {{Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send(kAuthFailed), Close()},
             {Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send("-ERR no\r\n"), Close()}},
            {{"USER " + kLogin1252, "PASS " + kPassword1252},
             {"USER " + kLoginUtf8, "PASS " + kPasswordUtf8}},
            30005,
            "Login ERROR: no"},
        LoginBytesCase{"ApopDigestIsTriedInBothEncodings",
                       kLogin,
                       AuthAPOP,
                       {Then({Send("+OK ready " + kStamp + "\r\n"),
                              Expect(Apop(kLoginUtf8, kPasswordUtf8), kOk, "-ERR bad digest\r\n"),
                              Expect(Apop(kLoginUtf8, kPasswordUtf8), kOk, "-ERR bad digest\r\n")},
                             kListing)},
                       {Heard({Apop(kLogin1252, kPassword1252), Apop(kLoginUtf8, kPasswordUtf8)}, kListed)}},
        // Under AuthAny the second try runs both methods again.
        LoginBytesCase{
            "AnyRunsApopAndUserPassInEachEncoding",
            kLogin,
            AuthAny,
            {Then({Send("+OK ready " + kStamp + "\r\n"), Receive(), Send("-ERR no APOP\r\n"), Receive(),
                   Send(kOk), Receive(), Send(kAuthFailed), Receive(), Send("-ERR no APOP\r\n"), Receive(),
                   Send(kOk), Receive(), Send(kOk)},
                  kListing)},
            {Heard({Apop(kLogin1252, kPassword1252), "USER " + kLogin1252, "PASS " + kPassword1252,
                    Apop(kLoginUtf8, kPasswordUtf8), "USER " + kLoginUtf8, "PASS " + kPasswordUtf8},
                   kListed)}},
        // Never a "?" for the letter Windows-1252 lacks: UTF-8 is the only try.
        LoginBytesCase{"LetterOutsideWindows1252GoesAsUtf8Only",
                       kPolishLogin,
                       AuthUserPass,
                       {{Send("+OK ready\r\n"), Receive(), Send(kOk), Receive(), Send(kAuthFailed)}},
                       {{"USER " + kPolishLoginUtf8, "PASS " + kPasswordUtf8}},
                       30005,
                       "Login ERROR: [AUTH] Authentication failed."}),
    [](const auto& info) { return info.param.name; });

TEST(LoginBytes, LoneSurrogateIsRefusedBeforeAnythingIsSent) {
    FakePop3Server server(std::vector<Script>{Script{}});
    for (const char16_t* password : {u"p\xD800ss", u"pass\xDC00"}) {
        Client c;
        c.Settings(server.port(), true);
        c.pop3->put_Password(com::Bstr(password).Get());
        EXPECT_EQ(c.pop3->Connect(), com::CtlError(380));
        const std::string text =
            "The login or password could not be encoded: it holds a character that neither Windows-1252 nor "
            "UTF-8 can carry.";
        EXPECT_EQ(c.LastErrorText(), text);
        EXPECT_EQ(ErrorDescription(), text);
        EXPECT_EQ(c.State(), Disconnected);
        EXPECT_TRUE(c.notify->events.empty());
    }
    EXPECT_EQ(server.accepted(), 0u);
}

}  // namespace
