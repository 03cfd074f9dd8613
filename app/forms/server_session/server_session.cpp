#include "app/forms/server_session/server_session.h"

#include <algorithm>
#include <utility>

#include "app/accounts/account_table.h"
#include "app/check/check_report.h"
#include "app/check/check_texts.h"
#include "app/forms/pages_common/window_slots.h"
#include "app/forms/server_session/component_calls.h"
#include "app/forms/server_session/component_object.h"
#include "app/forms/status_bar/email_status_bar.h"
#include "app/general/check_status.h"
#include "app/options/option_values.h"
#include "platform/com/bstr.h"
#include "platform/ui/msg_box.h"

namespace forms {

namespace {

constexpr int kBusyPointer = 11;

com::Bstr ToBstr(const QString& text) { return com::Bstr(text.toStdU16String()); }

// The account's port text as a number; a text that is no number fails as a
// type mismatch.
int32_t PortNumber(const QString& port) {
    bool ok = false;
    const int32_t number = port.trimmed().toInt(&ok);
    if (!ok) throw CallFailure{false, 13, QStringLiteral("Type mismatch")};
    return number;
}

}  // namespace

ServerSession::ServerSession(vb::Form& window, frmMainDesign& design, EmailStatusBar& status,
                             modGeneral::CheckRunState& run)
    : window_(window), c_(design), status_(status), run_(run) {}

ServerSession::~ServerSession() { ReleaseComponentObject(); }

void ServerSession::CreateComponentObject() {
    QString error;
    gPop3 = CreateComponent(error);
    if (!gPop3) {
        ShowErrorBox(error, QStringLiteral("Start"));
        throw StartupFailure(error.toStdString());
    }
    events_ = com::MakeComObject<ComponentEvents>(static_cast<ComponentEventsView&>(*this), run_.UserStop);
    gPop3->putref_Notification(events_.Get());
}

void ServerSession::ReleaseComponentObject() {
    // An object still unwinding a call keeps itself alive; whatever it
    // tells from then on reaches nothing.
    if (events_) events_->Detach();
    events_.Reset();
    gPop3.Reset();
}

void ServerSession::PrepareConnection(int16_t a) {
    using namespace modAccounts;
    window_.SetMousePointer(kBusyPointer);
    // While the session talks to the server the progress and the animation
    // change many times a second: the window paints them at a pace.
    paintPace_.emplace(window_, kPaintPaceMs);
    c_.tmrRetrieveMessage.SetEnabled(true);
    if (!run_.TestingAccount) status_.ShowConnecting(a);
    IqelPop3Com& pop3 = Pop3();
    // Security first: putting it resets the port, and the account's own port wins.
    Check(pop3.put_Security(gAccounts[a].Secure == 1 ? SecurityImplicit : SecurityNone));
    Check(pop3.put_Timeout(modOptions::gOpt.ConnectTimeOut));
    Check(pop3.put_Hostname(ToBstr(gAccounts[a].Server).Get()));
    Check(pop3.put_Port(PortNumber(gAccounts[a].Port)));
    Check(pop3.put_Login(ToBstr(gAccounts[a].LoginID).Get()));
    Check(pop3.put_Password(ToBstr(gAccounts[a].Password).Get()));
    Check(pop3.put_Blocking(com::VARIANT_TRUE));
    Check(pop3.put_Authentication(AuthAny));
    run_.Connected = false;
    refusedCertificate_ = {};
}

com::HRESULT ServerSession::DisconnectAccount() {
    // What waits to be shown is shown, and the window paints at once again.
    paintPace_.reset();
    c_.tmrRetrieveMessage.SetEnabled(false);
    window_.SetMousePointer(0);
    c_.ProgressBar.SetVisible(false);
    return gPop3 ? gPop3->Disconnect() : com::S_OK;
}

void ServerSession::StopSession() {
    // Disconnect ends a session that waits for the server at any stage
    // (connecting, TLS, login, listing, download) without QUIT.
    DisconnectAccount();
    // The stopped object's blocking call is still on the stack: it keeps
    // itself alive until it returns, and tells this window nothing more.
    RenewComponent();
}

void ServerSession::RenewComponent() {
    // A fresh object serves every later operation; without one the old
    // object does. The old one is released here: a component object lives
    // on the thread that made it.
    QString error;
    com::ComPtr<IqelPop3Com> fresh = CreateComponent(error);
    if (!fresh) return;
    if (gPop3) gPop3->putref_Notification(nullptr);
    fresh->putref_Notification(events_.Get());
    gPop3 = std::move(fresh);
}

void ServerSession::WhenPainting(std::function<void()> change, const void* owner) {
    if (paintPace_)
        paintPace_->WhenPainting(std::move(change), owner);
    else
        change();
}

IqelPop3Com& ServerSession::Pop3() {
    if (!gPop3)
        throw CallFailure{false, 91, QStringLiteral("Object variable or With block variable not set")};
    return *gPop3;
}

void ServerSession::Check(com::HRESULT hr) const { forms::Check(hr, gPop3.Get()); }

void ServerSession::Connect() { Check(Pop3().Connect()); }

com::ComPtr<IPop3Msgs> ServerSession::Messages() {
    com::ComPtr<IPop3Msgs> messages;
    Check(Pop3().get_Messages(messages.ReleaseAndGetAddressOf()));
    return messages;
}

void ServerSession::GetAll() { Check(Messages()->GetAll()); }

void ServerSession::GetAllHeaders() { Check(Messages()->GetAllHeaders()); }

int16_t ServerSession::MessageCount() {
    int16_t count = 0;
    Check(Messages()->get_Count(&count));
    return count;
}

com::ComPtr<IPop3Msg> ServerSession::Message(int16_t m) {
    com::ComPtr<IPop3Msg> message;
    Check(Messages()->get_Item(static_cast<int16_t>(m - 1), message.ReleaseAndGetAddressOf()));
    return message;
}

CallFailure ServerSession::LastError() const { return LastErrorOf(gPop3.Get()); }

void ServerSession::StartDownload(int16_t total) {
    CountFromFirst(total);
    downloadedBytes_.clear();
    messageBytes_ = 0;
}

void ServerSession::CountFromFirst(int16_t total) {
    run_.ReceivedCount = 1;
    downloadTotal_ = total;
    progressPace_.Start();
    progressShown_ = false;
}

std::vector<int64_t> ServerSession::TakeDownloadedBytes() { return std::exchange(downloadedBytes_, {}); }

void ServerSession::ShowCallFailure(int16_t a, const CallFailure& failure, const QString& title) {
    QString text = failure.text;
    // The session ended because its server's certificate was refused: the
    // box names the check's failure rather than the abort it caused.
    if (failure.component && failure.number == modCheck::kConnectionAborted &&
        refusedCertificate_.code != 0) {
        text = modCheck::CertificateRefusedText(refusedCertificate_.reason);
        ShowComponentError(a, refusedCertificate_.code, text, title);
    } else if (failure.component)
        ShowComponentError(a, failure.number, text, title);
    else
        ShowUnexpectedError(a, failure.number, text, title);
}

void ServerSession::ShowComponentError(int16_t a, int32_t code, QString& text, const QString& title) {
    ShowErrorBox(modCheck::ComponentErrorPrompt(modAccounts::gAccounts[a].Name, code, text, title), title);
}

void ServerSession::ShowUnexpectedError(int16_t a, int32_t number, const QString& description,
                                        const QString& title) {
    ShowErrorBox(modCheck::UnexpectedErrorPrompt(modAccounts::gAccounts[a].Name, number, description), title);
}

void ServerSession::ShowErrorBox(const QString& prompt, const QString& title) {
    vb::MsgBox(prompt, vb::vbCritical, modGeneral::gAppName + QStringLiteral(" - ") + title);
}

void ServerSession::OnConnected() {
    run_.Connected = true;
    // Every session's progress counts its own messages, from the first: a
    // deletion or a connection test reads them as a check does.
    CountFromFirst(MessageCount());
}

void ServerSession::OnReceived() {
    ++run_.ReceivedCount;
    downloadedBytes_.push_back(std::exchange(messageBytes_, 0));
}

void ServerSession::OnCertificateRefused(int32_t code, const QString& reason) {
    refusedCertificate_ = {code, reason};
}

void ServerSession::OnProgress(IqelPop3Com* owner, int32_t position, int32_t total) {
    using namespace modGeneral;
    // A replaced object still unwinding its download speaks for nothing.
    if (owner != gPop3.Get()) return;
    messageBytes_ = std::max<int64_t>(messageBytes_, position);
    if (run_.UserStop) {
        StopSession();
        return;
    }
    // A window not shown is neither laid out nor painted for the progress:
    // the first showing after it comes back brings it up to date.
    if (window_.WindowState() == vb::vbMinimized) return;
    if (!progressClock_.isValid()) progressClock_.start();
    if (!progressPace_.Due(position, total, run_.ReceivedCount >= downloadTotal_, progressClock_.elapsed()))
        return;
    // Shown as the window paints it: a showing the window's pace passes
    // over gives way to the next one, and its texts are made only when shown.
    const auto show = [this, position, total, received = run_.ReceivedCount, of = downloadTotal_] {
        const modCheck::DownloadProgress progress = modCheck::ProgressOf(position, total);
        status_.ShowProgress(progress.percentText, received, of);
        c_.ProgressBar.SetWidth(status_.ResultPanelWidth());
        c_.ProgressBar.SetMin(0);
        c_.ProgressBar.SetMax(progress.maximum);
        c_.ProgressBar.SetValue(progress.value);
    };
    // A download's first showing is shown at once: the user sees it began.
    if (std::exchange(progressShown_, true))
        WhenPainting(show, &progressShown_);
    else
        show();
}

}  // namespace forms
