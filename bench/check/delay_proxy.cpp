// delay_proxy TARGET_PORT ROUND_TRIP_MS: a TCP proxy on loopback that holds
// every byte half the round trip in each direction before passing it on, so
// that a server on this machine answers as one across the internet would.
// It listens on a free port of 127.0.0.1, prints that port on a line of its
// own, and forwards each connection to TARGET_PORT until it is ended
// (SIGTERM or SIGINT). Bytes keep their order; a side that closes is closed
// on the other side once what it sent before has gone through.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <list>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t gEnd = 0;

// One direction of a connection: bytes read from `from`, each piece held
// until its time, then written to `to`.
struct Direction {
    int from = -1, to = -1;
    std::deque<std::pair<Clock::time_point, std::string>> held;
    std::string due;      // bytes whose time has come, not yet written
    bool ended = false;   // `from` sent its last byte
    bool closed = false;  // `to` was told so
};

struct Connection {
    Direction up, down;
    bool failed = false;
};

int Listen() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("delay_proxy: listen");
        std::exit(1);
    }
    std::printf("%u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    return fd;
}

int ConnectTo(unsigned short port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

void Prepare(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Reads what `from` has; false when the connection failed.
bool Receive(Direction& d, Clock::duration hold) {
    char buffer[65536];
    const ssize_t n = read(d.from, buffer, sizeof buffer);
    if (n > 0) {
        d.held.emplace_back(Clock::now() + hold, std::string(buffer, static_cast<size_t>(n)));
        return true;
    }
    if (n == 0) {
        d.ended = true;
        return true;
    }
    return errno == EAGAIN || errno == EINTR;
}

// Moves the pieces whose time has come and writes what it can; false when
// the connection failed.
bool Send(Direction& d) {
    const Clock::time_point now = Clock::now();
    while (!d.held.empty() && d.held.front().first <= now) {
        d.due += d.held.front().second;
        d.held.pop_front();
    }
    while (!d.due.empty()) {
        const ssize_t n = write(d.to, d.due.data(), d.due.size());
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        d.due.erase(0, static_cast<size_t>(n));
    }
    if (d.ended && d.held.empty() && !d.closed) {
        shutdown(d.to, SHUT_WR);
        d.closed = true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: delay_proxy TARGET_PORT ROUND_TRIP_MS\n");
        return 2;
    }
    const auto target = static_cast<unsigned short>(std::atoi(argv[1]));
    const auto hold = std::chrono::microseconds(std::atoi(argv[2]) * 500);
    signal(SIGPIPE, SIG_IGN);
    struct sigaction stop {};
    stop.sa_handler = [](int) { gEnd = 1; };
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    const int listener = Listen();
    std::list<Connection> connections;
    while (!gEnd) {
        // What each descriptor after the listener is polled for.
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        std::vector<std::pair<Connection*, Direction*>> readers;
        Clock::time_point next = Clock::time_point::max();
        for (Connection& c : connections)
            for (Direction* d : {&c.up, &c.down}) {
                if (!d->ended) {
                    fds.push_back({d->from, POLLIN, 0});
                    readers.emplace_back(&c, d);
                }
                if (!d->held.empty() && d->held.front().first < next) next = d->held.front().first;
                if (!d->due.empty()) {
                    fds.push_back({d->to, POLLOUT, 0});
                    readers.emplace_back(&c, nullptr);
                }
            }
        int timeout = -1;
        if (next != Clock::time_point::max())
            timeout = static_cast<int>(std::max<Clock::rep>(
                0, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count() + 1));
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = client >= 0 ? ConnectTo(target) : -1;
            if (server >= 0) {
                Prepare(client);
                Prepare(server);
                Connection& c = connections.emplace_back();
                c.up.from = c.down.to = client;
                c.up.to = c.down.from = server;
            } else if (client >= 0) {
                close(client);
            }
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            auto [c, d] = readers[i - 1];
            if (d && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                c->failed = c->failed || !Receive(*d, hold);
        }
        for (auto c = connections.begin(); c != connections.end();) {
            c->failed = c->failed || !Send(c->up) || !Send(c->down);
            const bool done = c->up.closed && c->down.closed;
            if (c->failed || done) {
                close(c->up.from);
                close(c->up.to);
                c = connections.erase(c);
            } else {
                ++c;
            }
        }
    }
    return 0;
}
