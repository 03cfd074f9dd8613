// A downloaded message just at and just past each limit of the message model.
#include <gtest/gtest.h>

#include "tests/component/fake_pop3/fake_pop3_server.h"
#include "tests/component/protocol/client_harness.h"

using namespace fakepop3;
using namespace harness;

namespace {

// A multipart/mixed message of `count` empty text parts.
std::string FlatParts(int count) {
    std::string m = "Content-Type: multipart/mixed; boundary=b\r\n\r\n";
    for (int i = 0; i < count; ++i) m += "--b\r\n\r\nx\r\n";
    return m + "--b--\r\n";
}

// `levels` multiparts, each the only part of the one before (the message
// being the first), around an attached file.
std::string Nested(int levels) {
    std::string m;
    for (int i = 0; i < levels; ++i) {
        // "=_<i>_=" so that no boundary is a prefix of another.
        const std::string b = "=_" + std::to_string(i) + "_=";
        m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n--" + b + "\r\n";
    }
    return m +
           "Content-Type: text/plain; name=deep.txt\r\nContent-Disposition: attachment; filename=deep.txt\r\n"
           "\r\ndeep\r\n";
}

std::string ManyFields(int count) {
    std::string m;
    for (int i = 0; i < count; ++i) m += "X-Field: " + std::to_string(i) + "\r\n";
    return m + "\r\nbody\r\n";
}

struct LimitCase {
    const char* name;
    std::string message;
    std::int32_t limits;
    std::int16_t parts;        // Parts.Count of the message
    std::int16_t attachments;  // found at any depth
    std::int16_t fields;       // Headers.Count
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class MessageLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(MessageLimits, AreToldByTheMessage) {
    const auto& p = GetParam();
    Script script = LoginAndList({p.message});
    AppendRetr(script, p.message);
    FakePop3Server server({script});
    Client c;
    ASSERT_TRUE(c.LogIn(server.port()));
    ASSERT_EQ(c.Messages()->GetAll(), com::S_OK);
    const auto message = c.Message(0);
    ASSERT_EQ(Body(message.Get()), p.message);
    std::int32_t limits = -1;
    ASSERT_EQ(message->get_LimitsReached(&limits), com::S_OK);
    EXPECT_EQ(limits, p.limits);
    com::ComPtr<IPop3Msgs> parts;
    ASSERT_EQ(message->get_Parts(parts.ReleaseAndGetAddressOf()), com::S_OK);
    std::int16_t count = -1;
    parts->get_Count(&count);
    EXPECT_EQ(count, p.parts);
    com::ComPtr<IPop3Attachments> attachments;
    ASSERT_EQ(message->get_Attachments(attachments.ReleaseAndGetAddressOf()), com::S_OK);
    attachments->get_Count(&count);
    EXPECT_EQ(count, p.attachments);
    com::ComPtr<IPop3Hdrs> headers;
    ASSERT_EQ(message->get_Headers(headers.ReleaseAndGetAddressOf()), com::S_OK);
    headers->get_Count(&count);
    EXPECT_EQ(count, p.fields);
    EXPECT_EQ(c.pop3->Disconnect(), com::S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLimits,
    testing::Values(LimitCase{"AtTheLimitOfParts", FlatParts(9999), limNone, 9999, 0, 1},
                    LimitCase{"PastTheLimitOfParts", FlatParts(10000), limParts, 9999, 0, 1},
                    LimitCase{"AtTheLimitOfNesting", Nested(64), limNone, 1, 1, 1},
                    LimitCase{"PastTheLimitOfNesting", Nested(65), limNesting, 1, 0, 1},
                    LimitCase{"AtTheLimitOfHeaderFields", ManyFields(32767), limNone, 0, 0, 32767},
                    LimitCase{"PastTheLimitOfHeaderFields", ManyFields(32768), limHeaders, 0, 0, 32767}),
    [](const auto& info) { return info.param.name; });

}  // namespace
