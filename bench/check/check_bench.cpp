// The Email page's Check command end to end against the test Dovecot server,
// beside the component alone downloading the same mailbox, interleaved in
// every round in one process: the program's own work is the check's less the
// component's in the same round. Mailboxes of 100, 1 000 and 10 000 messages
// of 10 KB, one message of 20 MB, and 50 plain-text messages of 2 KB and of
// 2 MB (what holding a message's text costs), over plain POP3 and implicit
// TLS, with the window shown and minimised; and 300 messages of 10 KB through a
// proxy that holds every byte half a round trip of 20 or 50 ms each way, as a
// server across the internet, where the check mostly waits (each such round
// also checks straight to the server: what the waiting adds to the window's
// own processor time, for every second it adds, is the difference); and the
// window painting a check's progress with no server at all, to tell what the
// painting costs from what waking up costs the machine. After each round
// it prints the times (the window thread's processor and wall-clock time),
// the resident memory (once the program has come to rest after the check,
// and the peak), the longest the window went without handling its events
// (during the check and until it has come to rest), and how long the account's
// tab and the preview of its first message took to open; after the rounds,
// min / median / max of each over the rounds, with the load of the machine
// and the cores the process was pinned to and ran on.
//
// Run it on an X display with a window manager (run_check_bench.sh starts
// Xvfb and openbox, the proxies, and pins the bench to cores of its own) and
// with the test server's environment (the test launcher sets it); each
// mailbox in a process of its own so that one mailbox's memory does not weigh
// on the next: --benchmark_filter=1000x.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/accounts/account_table.h"
#include "app/common/app_settings.h"
#include "app/common/program_identity.h"
#include "app/forms/common/wave_sound.h"
#include "app/forms/check_runs/freed_memory.h"
#include "app/forms/email_page/email_page.h"
#include "app/forms/main_window/frm_main.h"
#include "app/forms/preview/frm_preview.h"
#include "app/forms/server_session/component_object.h"
#include "app/forms/server_session/server_session.h"
#include "app/general/check_status.h"
#include "app/general/message_store.h"
#include "app/main/start_procedure.h"
#include "bench/private_profile.h"
#include "platform/com/bstr.h"
#include "platform/desktop/single_instance.h"
#include "platform/ui/forms.h"
#include "platform/ui/msg_box.h"
#include "platform/ui/paint_pace.h"
#include "tests/support/pop3d_mailbox.h"

namespace {

struct Shape {
    const char* name;
    int count;
    std::size_t bytes;
    int roundTripMs = 0;  // through the delay proxy; 0: straight to the server
};

constexpr int kRounds = 10;
constexpr Shape kShapes[] = {{"100x10KB", 100, 10 * 1024},
                             {"1000x10KB", 1000, 10 * 1024},
                             {"10000x10KB", 10000, 10 * 1024},
                             {"1x20MB", 1, std::size_t{20} << 20},
                             // The waiting rows' mailbox straight to the server:
                             // what their check costs that no waiting adds.
                             {"300x10KB", 300, 10 * 1024},
                             {"300x10KB-rtt20", 300, 10 * 1024, 20},
                             {"300x10KB-rtt50", 300, 10 * 1024, 50},
                             {"50x2KB", 50, 2 * 1024},
                             {"50x2MB", 50, std::size_t{2} << 20}};

// Resident memory in MB: now, and the peak since the last ResetPeak.
double StatusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
    return 0;
}
double RssMb() { return StatusMb("VmRSS:"); }
double PeakMb() { return StatusMb("VmHWM:"); }
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string TextMessage(int i, std::size_t bytes) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char header[512];
    std::snprintf(header, sizeof header,
                  "From: \"Sender %d\" <s%d@example.org>\r\nTo: reader@example.org\r\n"
                  "Subject: Report %d on the quarterly figures\r\n"
                  "Date: %s, %02d %s 20%02d %02d:%02d:%02d +0000\r\nMessage-ID: <%d@bench.example.org>\r\n"
                  "Content-Type: text/plain; charset=us-ascii\r\n\r\n",
                  i * 7919 % 997, i, i, kDays[i % 7], i % 28 + 1, kMonths[i * 5 % 12], 10 + i % 16, i % 24,
                  i * 7 % 60, i % 60, i);
    std::string message = header;
    while (message.size() + 72 < bytes)
        message += "The quarterly figures are attached below; read them before the meeting.\r\n";
    return message;
}

// A short text and one attachment, base64 in lines of 76, to about bytes.
std::string AttachmentMessage(std::size_t bytes) {
    std::string message =
        "From: \"Archive\" <archive@example.org>\r\nTo: reader@example.org\r\nSubject: The whole archive\r\n"
        "Date: Tue, 08 Dec 2026 21:05:00 +0000\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
        "Content-Type: text/plain; charset=us-ascii\r\n\r\nThe archive is attached.\r\n\r\n--b1\r\n"
        "Content-Type: application/octet-stream; name=\"archive.bin\"\r\n"
        "Content-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
        "filename=\"archive.bin\"\r\n\r\n";
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string line(76, 'A');
    unsigned seed = 12345;
    message.reserve(bytes + 256);
    while (message.size() + 100 < bytes) {
        for (char& c : line) c = kAlphabet[(seed = seed * 1103515245 + 12345) >> 26];
        message += line;
        message += "\r\n";
    }
    return message + "--b1--\r\n";
}

// The test server and one filled mailbox per shape, claimed for the run.
const testsupport::Pop3dServer& Server() {
    static const testsupport::Pop3dServer server = testsupport::Pop3dServer::fromEnvironment();
    return server;
}

const testsupport::Pop3dMailbox& Mailbox(const Shape& shape) {
    static std::map<std::string, std::unique_ptr<testsupport::Pop3dMailbox>> boxes;
    auto& box = boxes[std::to_string(shape.count) + "x" + std::to_string(shape.bytes)];
    if (box) return *box;
    box = std::make_unique<testsupport::Pop3dMailbox>(Server());
    for (int i = 1; i <= shape.count; ++i) {
        char uidl[32];
        std::snprintf(uidl, sizeof uidl, "%06d.bench", i);
        box->add(uidl, shape.count == 1 ? AttachmentMessage(shape.bytes) : TextMessage(i, shape.bytes));
    }
    return *box;
}

// Wall-clock time since the start, and this thread's processor time (user
// and system) and minor page faults, from the kernel's own count for the
// thread: the processor time leaves out what other programs on the machine
// take, so it holds on a loaded machine where the wall-clock time does not.
struct Took {
    double wall = 0, user = 0, system = 0, faults = 0;
    double Cpu() const { return user + system; }
};

class Stopwatch {
public:
    Stopwatch() : start_(ThreadUsage()) { wall_.start(); }
    Took Elapsed() const {
        const Took now = ThreadUsage();
        return {static_cast<double>(wall_.nsecsElapsed()) / 1e6, now.user - start_.user,
                now.system - start_.system, now.faults - start_.faults};
    }
    double WallMs() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e6; }

private:
    static Took ThreadUsage() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        return {0, ms(usage.ru_utime), ms(usage.ru_stime), static_cast<double>(usage.ru_minflt)};
    }
    QElapsedTimer wall_;
    Took start_;
};

// The port the check and the component alone connect to: the server's, or
// for a shape with a round trip the proxy's that run_check_bench.sh started
// for it (CHECK_BENCH_PROXIES="20:port 50:port").
int PortFor(const Shape& shape, bool tls) {
    if (shape.roundTripMs == 0) return tls ? Server().tlsPort : Server().port;
    if (tls) throw std::runtime_error("the delay proxy forwards to the plain port only");
    std::istringstream proxies(getenv("CHECK_BENCH_PROXIES") ? getenv("CHECK_BENCH_PROXIES") : "");
    for (std::string entry; proxies >> entry;) {
        const auto colon = entry.find(':');
        if (colon != std::string::npos && std::stoi(entry.substr(0, colon)) == shape.roundTripMs)
            return std::stoi(entry.substr(colon + 1));
    }
    throw std::runtime_error("no delay proxy for " + std::to_string(shape.roundTripMs) +
                             " ms (run the bench through run_check_bench.sh)");
}

com::Bstr Wide(const std::string& text) { return com::Bstr(QString::fromStdString(text).toStdU16String()); }

// One blocking download of the whole mailbox by a component object of its
// own, as a client with nothing to show would do it: milliseconds.
Took ComponentAlone(const testsupport::Pop3dMailbox& box, const Shape& shape, bool tls) {
    QString error;
    com::ComPtr<IqelPop3Com> pop3 = forms::CreateComponent(error);
    if (!pop3) throw std::runtime_error(error.toStdString());
    pop3->put_Security(tls ? SecurityImplicit : SecurityNone);
    pop3->put_Timeout(120);
    pop3->put_Hostname(Wide(Server().host).Get());
    pop3->put_Port(PortFor(shape, tls));
    pop3->put_Login(Wide(box.user()).Get());
    pop3->put_Password(Wide(box.password()).Get());
    pop3->put_Blocking(com::VARIANT_TRUE);
    pop3->put_Authentication(AuthAny);
    const Stopwatch clock;
    if (com::FAILED(pop3->Connect())) throw std::runtime_error("the component alone could not connect");
    com::ComPtr<IPop3Msgs> messages;
    pop3->get_Messages(messages.ReleaseAndGetAddressOf());
    if (com::FAILED(messages->GetAll())) throw std::runtime_error("the component alone could not download");
    pop3->Disconnect();
    return clock.Elapsed();
}

// The longest time between two ticks of a 5 ms timer while it runs: how
// long the window went without handling its events.
class StallProbe {
public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6);
            since_.restart();
        });
        since_.start();
        timer_.start();
    }
    double Longest() {
        longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6);
        return longest_;
    }

private:
    QTimer timer_;
    QElapsedTimer since_;
    double longest_ = 0;
};

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The component alone and then the check, in one round.
struct Timed {
    Took component, program;
    double Own() const { return program.wall - component.wall; }
    double OwnCpu() const { return program.Cpu() - component.Cpu(); }
};

struct Round : Timed {
    double rss = 0, peak = 0, stall = 0, tab = 0, preview = 0, previewClose = 0;
    double load = 0;  // the machine's 1-minute load average when the round began
    int core = -1;    // the core the window's thread was on when the check ended
    bool first = false;  // the check found the account as before its first check
    double Ratio() const { return program.wall / component.wall; }
    // The window thread's own processor time for every second the check took.
    double OwnCpuPerSecond() const { return OwnCpu() / (program.wall / 1e3); }
    // Through the proxy, the same check straight to the server in the same
    // round; what the waiting adds is the difference.
    std::optional<Timed> straight;
    // The own processor time the waiting adds, for every second it adds.
    double WaitingCpuPerSecond() const {
        if (!straight) return 0;
        return (OwnCpu() - straight->OwnCpu()) / ((program.wall - straight->program.wall) / 1e3);
    }
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2, values.back()};
}

template <typename F>
Spread SpreadOf(const std::vector<Round>& rounds, F value) {
    std::vector<double> values;
    for (const Round& r : rounds) values.push_back(value(r));
    return SpreadOf(std::move(values));
}

template <typename F>
double Median(const std::vector<Round>& rounds, F value) {
    return SpreadOf(rounds, value).median;
}

double LoadNow() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The cores as "6-7" or "0,2,5".
std::string CoreList(const std::set<int>& cores) {
    std::string text;
    for (auto at = cores.begin(); at != cores.end();) {
        int last = *at;
        auto next = std::next(at);
        while (next != cores.end() && *next == last + 1) last = *next++;
        if (!text.empty()) text += ",";
        text += std::to_string(*at) + (last > *at ? "-" + std::to_string(last) : "");
        at = next;
    }
    return text.empty() ? "?" : text;
}

std::set<int> PinnedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::set<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cores.insert(c);
    return cores;
}

std::string Ms(const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%5.0f / %5.0f / %5.0f ms", s.min, s.median, s.max);
    return text;
}

double gIdleMb = 0;

// The account as before its first check: no message, nothing seen, no row
// in the list; what it held is freed before the next round is timed.
void ForgetAccount(frmMain& form) {
    modGeneral::AccountRow(1) = {};
    form.email().TakeMessageRows();
    modAccounts::Account& account = modAccounts::gAccounts[1];
    account.Checked = false;
    account.MsgCount = account.UnreadCount = account.NewCount = account.PrevMsgCount = 0;
    account.HasMail = account.HasNewMail = false;
    forms::AwaitFreed();
    Settle(50);
}

// One round: the component alone, then the check; probing, each with the
// stall probe running.
Round OneRound(frmMain& form, const testsupport::Pop3dMailbox& box, const Shape& shape, bool tls,
               bool probing) {
    Round r;
    r.load = LoadNow();
    {
        std::optional<StallProbe> probe;
        if (probing) probe.emplace();
        r.component = ComponentAlone(box, shape, tls);
    }
    // The component alone's messages are released between turns of the
    // loop: they go before the check is timed, so that its own work holds
    // none of them.
    Settle(50 + shape.count / 20);
    ResetPeak();
    {
        std::optional<StallProbe> probe;
        if (probing) probe.emplace();
        const Stopwatch clock;
        form.controls().tbrEmail.Buttons(QStringLiteral("EmailCheck")).QtButton().click();
        QApplication::processEvents();
        r.program = clock.Elapsed();
        r.core = sched_getcpu();
        // Then the program comes to rest as after any check: what it gives
        // back to the system goes meanwhile, and a stall then counts too.
        Settle(250);
        forms::AwaitFreed();
        r.stall = probe ? probe->Longest() : 0;
    }
    if (modAccounts::gAccounts[1].MsgCount != shape.count)
        throw std::runtime_error("the check listed " + std::to_string(modAccounts::gAccounts[1].MsgCount) +
                                 " messages: " + modAccounts::gAccounts[1].Result.toStdString());
    r.peak = PeakMb();
    r.rss = RssMb();
    // Away to the other account's tab and back: the account's tab opens.
    form.controls().TabStripEmail.Select(2);
    QApplication::processEvents();
    {
        std::optional<StallProbe> probe;
        if (probing) probe.emplace();
        const Stopwatch clock;
        form.controls().TabStripEmail.Select(1);
        QApplication::processEvents();
        r.tab = clock.WallMs();
        if (probe) r.stall = std::max(r.stall, probe->Longest());
    }
    // The preview of the list's first message (the largest when there is
    // one), shown and painted.
    if (form.WindowState() != vb::vbMinimized) {
        modGeneral::gCurrentMsg = 1;
        const Stopwatch clock;
        form.controls().mnuEmailPreview.Click();
        if (!vb::Forms::IsLoaded<frmPreview>()) throw std::runtime_error("the preview did not open");
        // Shown on the screen and painted, its texts laid out.
        if (!QTest::qWaitForWindowExposed(&vb::Forms::Get<frmPreview>()))
            throw std::runtime_error("the preview was not shown");
        vb::Forms::Get<frmPreview>().repaint();
        QApplication::processEvents();
        r.preview = clock.WallMs();
        // Closed, its controls gone, before the next round measures anything.
        const Stopwatch closing;
        vb::Forms::Unload<frmPreview>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        r.previewClose = closing.WallMs();
        Settle(50);
    }
    return r;
}

void CheckCommand(benchmark::State& state, const std::string& name, const Shape& shape, bool tls,
                  bool minimised) {
    using namespace modAccounts;
    frmMain& form = vb::Forms::Get<frmMain>();
    const testsupport::Pop3dMailbox& box = Mailbox(shape);
    gAccounts[1].Port = QString::number(PortFor(shape, tls));
    gAccounts[1].Secure = tls ? 1 : 0;
    gAccounts[1].LoginID = QString::fromStdString(box.user());
    gAccounts[1].Password = QString::fromStdString(box.password());
    form.SetWindowState(minimised ? vb::vbMinimized : vb::vbNormal);
    if (!minimised) form.Show();
    form.controls().TabStripEmail.Select(1);
    Settle(300);

    // The component alone once before the rounds, its figures dropped: its
    // first download in a process pays for the heap's first growth (page
    // faults) and, over TLS, for loading the TLS library and the trust
    // store, which the check after it then finds ready, so the first round
    // would subtract costs the check never had and understate the first
    // check's own work. The account stays unchecked: round 1 is still its
    // first check.
    ComponentAlone(box, shape, tls);
    vb::ScriptedMsgBoxes boxes;
    const double loadBefore = LoadNow();
    std::vector<Round> rounds;
    for (auto _ : state) {
        // Rounds 1, 3, 5, ... are first checks (round 1 the process's
        // own), the others checks of the unchanged mailbox: a later check
        // is set beside as many first ones, each on the machine of its time.
        const bool first = rounds.size() % 2 == 0;
        if (first && !rounds.empty()) ForgetAccount(form);
        // The stall probe's timer costs the loop the same in both, so the
        // subtraction leaves it out of the own work. Through the proxy it is
        // left out: there the rounds measure what the waiting costs, which
        // its 200 ticks a second would blur.
        Round r = OneRound(form, box, shape, tls, shape.roundTripMs == 0);
        r.first = first;
        if (shape.roundTripMs != 0) {
            // The same check straight to the server, as first or later a
            // check as the one through the proxy.
            Shape straight = shape;
            straight.roundTripMs = 0;
            gAccounts[1].Port = QString::number(PortFor(straight, tls));
            if (first) ForgetAccount(form);
            r.straight = OneRound(form, box, straight, tls, false);
            gAccounts[1].Port = QString::number(PortFor(shape, tls));
        }
        rounds.push_back(r);
        state.SetIterationTime(r.Own() / 1e3);
        std::fprintf(
            stderr,
            "%s round %zu (load %.1f, core %d): component %.0f ms (processor %.0f ms), program %.0f ms "
            "(x%.2f; processor %.0f ms: user %.0f, system %.0f; %.0f page faults), own work %.0f ms "
            "(processor %.0f ms, %.1f ms a second); RSS %.0f MB (idle %.0f, peak %.0f); longest stall "
            "%.0f ms; tab opened in %.0f ms; preview opened in %.0f ms, closed in %.0f ms\n",
            name.c_str(), rounds.size(), r.load, r.core, r.component.wall, r.component.Cpu(), r.program.wall,
            r.Ratio(), r.program.Cpu(), r.program.user, r.program.system, r.program.faults, r.Own(),
            r.OwnCpu(), r.OwnCpuPerSecond(), r.rss, gIdleMb, r.peak, r.stall, r.tab, r.preview,
            r.previewClose);
        if (r.straight)
            std::fprintf(stderr,
                         "%s round %zu straight to the server: component %.0f ms (processor %.0f ms), program "
                         "%.0f ms (processor %.0f ms); the waiting added %.1f ms of own processor time a "
                         "second\n",
                         name.c_str(), rounds.size(), r.straight->component.wall,
                         r.straight->component.Cpu(), r.straight->program.wall, r.straight->program.Cpu(),
                         r.WaitingCpuPerSecond());
    }
    const double loadAfter = LoadNow();
    if (!boxes.Calls().empty())
        state.SkipWithError(("a box: " + boxes.Calls()[0].title).toStdString().c_str());
    const auto worst = [&](auto value) {
        double most = 0;
        for (const Round& r : rounds) most = std::max(most, value(r));
        return most;
    };
    // Each row, over the rounds of this run (a round is the component alone
    // and then the check, so the two see the same machine):
    //   component_ms, program_ms: median wall-clock time of the component
    //     alone and of the check; program_x: median of their ratio per round.
    //   own_ms, own_worst_ms: the check's wall-clock time less the
    //     component's in the same round, median and worst; noisy on a busy
    //     machine (a round can come out negative), so also
    //   own_of_medians_ms: median check less median component, and
    //   program_cpu_ms, program_cpu_worst_ms: the window thread's processor
    //     time (user and system) during the check, component included;
    //     own_cpu_ms, own_cpu_worst_ms: that less the component's alone in
    //     the same round, median and worst; own_cpu_ms_a_second: that for
    //     every second the check took;
    //     own_cpu_ms_a_second_of_waiting: through the proxy, the own
    //     processor time the waiting adds (this check's less the same check's
    //     straight to the server, same round) for every second it adds.
    //   later_x_first: the median own processor time of the checks of an
    //     unchanged mailbox (rounds 2, 4, ...) over that of the first checks
    //     (rounds 1, 3, ...); program_cpu_later_x_first: the same for the
    //     window thread's whole processor time, which no subtraction can
    //     unsettle.
    std::vector<Round> firsts, later;
    for (const Round& r : rounds) (r.first ? firsts : later).push_back(r);
    const auto laterXFirst = [&](auto value) {
        return later.empty() ? 0.0 : Median(later, value) / std::max(1.0, Median(firsts, value));
    };
    const double ownLaterXFirst = laterXFirst([](const Round& r) { return r.OwnCpu(); });
    const double programLaterXFirst = laterXFirst([](const Round& r) { return r.program.Cpu(); });
    std::set<int> ran;
    for (const Round& r : rounds) ran.insert(r.core);
    const Spread load = SpreadOf(rounds, [](const Round& r) { return r.load; });
    const auto spread = [&](auto value) { return Ms(SpreadOf(rounds, value)); };
    const Spread perSecond = SpreadOf(rounds, [](const Round& r) { return r.OwnCpuPerSecond(); });
    const Spread stall = SpreadOf(rounds, [](const Round& r) { return r.stall; });
    const Spread rss = SpreadOf(rounds, [](const Round& r) { return r.rss; });
    std::fprintf(
        stderr,
        "%s: %zu rounds, pinned to cores %s, the window's thread ran on %s; load (1-minute average) %.1f "
        "before, %.1f after, %.1f / %.1f / %.1f at the rounds' start\n"
        "  min / median / max over the rounds, the window's thread:\n"
        "    check            processor %s   wall %s\n"
        "    component alone  processor %s   wall %s\n"
        "    own work         processor %s   wall %s   (the check less the component alone, same round)\n"
        "    own processor time a second of the check: %.1f / %.1f / %.1f ms\n"
        "    longest stall %.0f / %.0f / %.0f ms (0: not measured through the proxy)\n"
        "    RSS after the check %.0f / %.0f / %.0f MB (idle %.0f), peak over idle %.0f MB\n"
        "    checks of the unchanged mailbox (rounds 2, 4, ...) / first checks (rounds 1, 3, ...), medians: "
        "own processor time %.2f, the check's processor time %.2f\n",
        name.c_str(), rounds.size(), CoreList(PinnedCores()).c_str(), CoreList(ran).c_str(), loadBefore,
        loadAfter, load.min, load.median, load.max,
        spread([](const Round& r) { return r.program.Cpu(); }).c_str(),
        spread([](const Round& r) { return r.program.wall; }).c_str(),
        spread([](const Round& r) { return r.component.Cpu(); }).c_str(),
        spread([](const Round& r) { return r.component.wall; }).c_str(),
        spread([](const Round& r) { return r.OwnCpu(); }).c_str(),
        spread([](const Round& r) { return r.Own(); }).c_str(), perSecond.min, perSecond.median,
        perSecond.max, stall.min, stall.median, stall.max, rss.min, rss.median, rss.max, gIdleMb,
        SpreadOf(rounds, [](const Round& r) { return r.peak; }).max - gIdleMb,
        ownLaterXFirst, programLaterXFirst);
    if (shape.roundTripMs != 0) {
        const Spread waiting = SpreadOf(rounds, [](const Round& r) { return r.WaitingCpuPerSecond(); });
        std::fprintf(stderr,
                     "    own processor time a second of waiting (the check less the same check straight to the "
                     "server, same round): %.1f / %.1f / %.1f ms\n",
                     waiting.min, waiting.median, waiting.max);
        state.counters["own_cpu_ms_a_second_of_waiting"] = waiting.median;
    }
    const auto median = [&](auto value) { return Median(rounds, value); };
    state.counters["component_ms"] = median([](const Round& r) { return r.component.wall; });
    state.counters["program_ms"] = median([](const Round& r) { return r.program.wall; });
    state.counters["program_x"] = median([](const Round& r) { return r.Ratio(); });
    state.counters["own_ms"] = median([](const Round& r) { return r.Own(); });
    state.counters["own_worst_ms"] = worst([](const Round& r) { return r.Own(); });
    state.counters["own_of_medians_ms"] = state.counters["program_ms"] - state.counters["component_ms"];
    state.counters["program_cpu_ms"] = median([](const Round& r) { return r.program.Cpu(); });
    state.counters["program_cpu_worst_ms"] = worst([](const Round& r) { return r.program.Cpu(); });
    state.counters["own_cpu_ms"] = median([](const Round& r) { return r.OwnCpu(); });
    state.counters["own_cpu_worst_ms"] = worst([](const Round& r) { return r.OwnCpu(); });
    state.counters["own_cpu_ms_a_second"] = median([](const Round& r) { return r.OwnCpuPerSecond(); });
    state.counters["later_x_first"] = ownLaterXFirst;
    state.counters["program_cpu_later_x_first"] = programLaterXFirst;
    state.counters["rss_mb"] = rounds.back().rss;
    state.counters["idle_mb"] = gIdleMb;
    state.counters["peak_over_idle_mb"] = worst([](const Round& r) { return r.peak; }) - gIdleMb;
    state.counters["stall_ms"] = worst([](const Round& r) { return r.stall; });
    state.counters["tab_ms"] = worst([](const Round& r) { return r.tab; });
    state.counters["preview_ms"] = worst([](const Round& r) { return r.preview; });
    state.counters["preview_close_ms"] = worst([](const Round& r) { return r.previewClose; });
}

// The window's processor time a second while the loop waits ms, woken only
// by what is running.
double CpuPerSecondWaiting(int ms) {
    const Stopwatch clock;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    const Took took = clock.Elapsed();
    return took.Cpu() / (took.wall / 1e3);
}

// What the window costs while a check waits on a distant server, without the
// server: the animation's tick (10 a second) and a download's progress (50 a
// second, a message every 20 ms round trip) change the tab's picture, the
// status texts and the progress bar through the window's paint pace, as a
// check does. Each round times the window idle, the two clocks alone (woken,
// nothing changed) and the clocks with their changes, 3 s each, so that what
// a wake-up costs the machine and what the painting costs show apart.
void WaitingPaint(benchmark::State& state) {
    frmMain& form = vb::Forms::Get<frmMain>();
    form.SetWindowState(vb::vbNormal);
    form.Show();
    auto& c = form.controls();
    c.TabStripEmail.Select(1);
    Settle(300);
    constexpr int kPhaseMs = 3000;
    std::vector<double> idle, clocks, painted;
    for (auto _ : state) {
        idle.push_back(CpuPerSecondWaiting(kPhaseMs));
        for (const bool changing : {false, true}) {
            std::optional<vb::PaintPace> pace;
            pace.emplace(form, forms::ServerSession::kPaintPaceMs);
            int frame = 0, received = 0;
            const char tickOwner = 0, progressOwner = 0;
            QTimer tick, progress;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                frame = frame % 8 + 1;
                if (changing)
                    pace->WhenPainting([&c, image = 15 - frame] { c.TabStripEmail.ShowTabFrame(1, image); },
                                       &tickOwner);
            });
            QObject::connect(&progress, &QTimer::timeout, [&] {
                ++received;
                if (!changing) return;
                pace->WhenPainting(
                    [&c, received] {
                        using namespace frmMainElements;
                        c.StatusBar.SetPanelText(StatusBar::kStatus, QString::number(received % 100) + '%');
                        c.StatusBar.SetPanelText(StatusBar::kAutoCheck, QStringLiteral("Retrieving... (%1 of 300)")
                                                                             .arg(received));
                        c.ProgressBar.SetMax(100);
                        c.ProgressBar.SetValue(received % 100);
                    },
                    &progressOwner);
            });
            tick.start(100);
            progress.start(20);
            (changing ? painted : clocks).push_back(CpuPerSecondWaiting(kPhaseMs));
            tick.stop();
            progress.stop();
            pace.reset();
            c.TabStripEmail.EndTabFrames();
        }
        state.SetIterationTime(painted.back() / 1e3);
    }
    const Spread a = SpreadOf(idle), b = SpreadOf(clocks), p = SpreadOf(painted);
    std::fprintf(stderr,
                 "Paint/waiting/shown: %zu rounds, pinned to cores %s; load (1-minute average) %.1f after\n"
                 "  the window thread's processor time a second, min / median / max over the rounds:\n"
                 "    idle                                         %5.1f / %5.1f / %5.1f ms\n"
                 "    woken 60 times a second, nothing changed     %5.1f / %5.1f / %5.1f ms\n"
                 "    with the animation and progress painted      %5.1f / %5.1f / %5.1f ms\n",
                 idle.size(), CoreList(PinnedCores()).c_str(), LoadNow(), a.min, a.median, a.max, b.min, b.median,
                 b.max, p.min, p.median, p.max);
    state.counters["idle_ms_a_second"] = a.median;
    state.counters["woken_ms_a_second"] = b.median;
    state.counters["painted_ms_a_second"] = p.median;
}

void Profile(const QString& home) {
    UsePrivateProfileFolders(home);
    SetProgramIdentity();
    SaveSettings(kAppKey, QStringLiteral("Settings"),
                 {{QStringLiteral("FirstUse"), QStringLiteral("1")},
                  {QStringLiteral("AcntNum"), QStringLiteral("2")},
                  {QStringLiteral("AcntName1"), QStringLiteral("Bench")},
                  {QStringLiteral("AcntServer1"), QString::fromStdString(Server().host)},
                  {QStringLiteral("AcntName2"), QStringLiteral("Other")},
                  {QStringLiteral("AcntEnabled2"), QStringLiteral("0")}});
    // Every round downloads the mailbox again.
    SaveSettings(kAppKey, QStringLiteral("Settings\\Options"),
                 {{QStringLiteral("QuickCheck"), QStringLiteral("0")},
                  {QStringLiteral("ConnectTimeOut"), QStringLiteral("120")}});
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    QTemporaryDir home;
    Profile(home.path());
    // The test server's certificate trusted the way a user trusts a private
    // server: through the trust store OpenSSL reads.
    setenv("SSL_CERT_FILE", Server().certificateFile().c_str(), 1);
    forms::gPlayWave = [](const QString&) {};
    platform::desktop::SingleInstance instance(QStringLiteral("VeltraneCheckBench"));
    if (!start::Main(instance)) return 1;
    Settle(500);
    gIdleMb = RssMb();
    for (const Shape& shape : kShapes)
        for (const bool tls : {false, true})
            for (const bool minimised : {false, true}) {
                // The proxy passes bytes through, TLS or not: the waiting rows are plain.
                if (tls && shape.roundTripMs != 0) continue;
                const std::string name = std::string("Check/") + shape.name + (tls ? "/tls" : "/plain") +
                                         (minimised ? "/minimised" : "/shown");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [name, &shape, tls, minimised](benchmark::State& state) {
                                                 CheckCommand(state, name, shape, tls, minimised);
                                             })
                    ->Iterations(kRounds)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
    benchmark::RegisterBenchmark("Paint/waiting/shown", WaitingPaint)
        ->Iterations(kRounds)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vb::Forms::Get<frmMain>().mQuitting = true;
    vb::Forms::Unload<frmMain>();
    return 0;
}
