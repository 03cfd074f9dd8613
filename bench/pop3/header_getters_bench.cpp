// The header getters a check reads of every message it lists (From, To,
// Subject, Date) on a downloaded message of 10 KB with a usual header block.
#include <benchmark/benchmark.h>

#include <string>

#include "component/protocol/pop3_msg.h"

using component::protocol::CPop3Msg;

namespace {

com::ComPtr<CPop3Msg> Downloaded() {
    std::string message =
        "Return-Path: <s7@example.org>\r\nReceived: from mail.example.org by mx.example.org; "
        "Tue, 08 Dec 2026 21:05:00 +0000\r\nFrom: \"Sender 7\" <s7@example.org>\r\n"
        "To: reader@example.org\r\nSubject: Report 7 on the quarterly figures\r\n"
        "Date: Tue, 08 Dec 2026 21:05:00 +0000\r\nMessage-ID: <7@bench.example.org>\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n";
    while (message.size() + 74 < 10 * 1024)
        message += "The quarterly figures are attached below; read them before the meeting.\r\n";
    auto msg = com::MakeComObject<CPop3Msg>();
    msg->PrepareDownload(false);
    if (!msg->BeginDownload(static_cast<std::int64_t>(message.size()))) return nullptr;
    for (std::size_t at = 0; at < message.size();) {
        const std::size_t end = message.find("\r\n", at);
        if (!msg->AppendDownload(std::string_view(message).substr(at, end - at))) return nullptr;
        at = end + 2;
    }
    return msg->FinishDownload() < 0 ? nullptr : msg;
}

void BM_CheckHeaderGetters(benchmark::State& state) {
    const com::ComPtr<CPop3Msg> msg = Downloaded();
    if (!msg) {
        state.SkipWithError("the message did not download");
        return;
    }
    for (auto _ : state) {
        com::Bstr from, to, subject;
        com::DATE date = 0;
        msg->get_From(from.ReleaseAndGetAddressOf());
        msg->get_To(to.ReleaseAndGetAddressOf());
        msg->get_Subject(subject.ReleaseAndGetAddressOf());
        msg->get_Date(&date);
        benchmark::DoNotOptimize(from.Get());
        benchmark::DoNotOptimize(to.Get());
        benchmark::DoNotOptimize(subject.Get());
        benchmark::DoNotOptimize(date);
    }
}
BENCHMARK(BM_CheckHeaderGetters);

}  // namespace
