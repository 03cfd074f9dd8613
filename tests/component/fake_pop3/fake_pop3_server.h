#pragma once
// A POP3 server that plays scripts: one script per accepted connection, each
// a list of steps (send bytes, read one client line, answer by what it says,
// start TLS, close). What the client sent is kept per connection. When a
// script runs out without closing, the server keeps reading until the
// client closes, so a short script is also a stall. It runs on its own
// thread on 127.0.0.1 and stops by itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fakepop3 {

struct Step {
    enum class Kind { Send, Receive, Close, Fill, Pause, Drip, Expect, StartTls, CloseNotify };
    Kind kind;
    std::string text;         // Send: the bytes; Expect: the line it accepts
    std::size_t count = 0;    // Fill: how many bytes
    int milliseconds = 0;     // Pause; Drip: the interval
    std::string reply{};      // Expect: sent for the line it accepts...
    std::string otherwise{};  // ...and for any other
};

inline Step Send(std::string text) { return {Step::Kind::Send, std::move(text)}; }
inline Step Receive() { return {Step::Kind::Receive, {}}; }
inline Step Close() { return {Step::Kind::Close, {}}; }
// `count` bytes of 'x' with no line end: an oversized line.
inline Step Fill(std::size_t count) { return {Step::Kind::Fill, {}, count}; }
inline Step Pause(int milliseconds) { return {Step::Kind::Pause, {}, 0, milliseconds}; }
// `text` again and again, every `milliseconds` (0: as fast as the client
// reads), until the client closes: a reply that never ends. What the client
// sends meanwhile is recorded.
inline Step Drip(std::string text, int milliseconds) {
    return {Step::Kind::Drip, std::move(text), 0, milliseconds};
}

// Reads one client line and answers `reply` when it is `line` (byte for
// byte), else `otherwise`: a server that accepts only certain bytes.
inline Step Expect(std::string line, std::string reply, std::string otherwise) {
    return {Step::Kind::Expect, std::move(line), 0, 0, std::move(reply), std::move(otherwise)};
}
// The server side of a TLS handshake (a self-signed certificate for
// localhost); every step after it goes through TLS.
inline Step StartTls() { return {Step::Kind::StartTls, {}}; }
// The TLS stream's end (close_notify) while the TCP connection stays open
// until the client closes it; nothing of the script after it runs.
inline Step CloseNotify() { return {Step::Kind::CloseNotify, {}}; }

using Script = std::vector<Step>;

// head, then tail.
inline Script Then(Script head, const Script& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Helpers for the usual conversation.
// "+OK" greeting, USER/PASS accepted, STAT, LIST and UIDL of the given messages.
Script LoginAndList(const std::vector<std::string>& messages, const std::string& greeting = "+OK ready");
// The same with the STAT, LIST and UIDL replies given whole (without the
// "+OK" line of a listing and its "." end).
Script LoginAndReplies(const std::string& stat, const std::string& list, const std::string& uidl,
                       const std::string& greeting = "+OK ready");
// A message as a RETR reply: "+OK", the lines dot-stuffed, ".".
std::string RetrReply(const std::string& message);
void AppendRetr(Script& script, const std::string& message);

class FakePop3Server {
public:
    struct Options {
        bool byteByByte = false;  // every send goes out one byte at a time
    };
    explicit FakePop3Server(std::vector<Script> sessions, Options options);
    explicit FakePop3Server(std::vector<Script> sessions) : FakePop3Server(std::move(sessions), Options{}) {}
    ~FakePop3Server();
    FakePop3Server(const FakePop3Server&) = delete;
    FakePop3Server& operator=(const FakePop3Server&) = delete;

    std::uint16_t port() const { return port_; }
    // Lines the client sent on connection `session`, without CR LF. Waits
    // until that connection ended (or the wait times out).
    std::vector<std::string> transcript(std::size_t session,
                                        std::chrono::milliseconds wait = std::chrono::seconds(10));
    // Connections accepted so far.
    std::size_t accepted();
    // Whether connection `session` has ended; no wait.
    bool ended(std::size_t session);

private:
    struct Connection;
    void Run();
    void Serve(Connection& client, const Script& script, std::size_t session);
    bool ReadLine(Connection& client, std::string& pending, std::string& line);
    bool SendAll(Connection& client, const char* data, std::size_t size);
    void DripUntilClosed(Connection& client, const Step& step, std::string& pending, std::size_t session);
    void AwaitClose(Connection& client);

    std::vector<Script> sessions_;
    Options options_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<std::string>> transcripts_;
    std::vector<bool> ended_;
    std::size_t accepted_ = 0;
    std::thread thread_;
};

}  // namespace fakepop3
