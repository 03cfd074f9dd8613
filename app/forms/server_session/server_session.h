#pragma once
// One session with an account's mail server through the component object,
// as the checks, the connection test and the deletions on the server run it:
// the component object itself (made, renewed and released here, and called
// only through the session), the account's connection settings, the
// disconnect, the boxes of a failed call, and the component's events (the
// session's start, each message received, the download's progress, a
// refused certificate), which keep the check runs' record up to date.
#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/check/progress_pace.h"
#include "app/forms/main_window/frm_main_design.h"
#include "app/forms/server_session/component_calls.h"
#include "app/forms/server_session/component_events.h"
#include "app/general/check_status.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/paint_pace.h"
#include "qelpop3/qelpop3.h"

namespace forms {

class EmailStatusBar;

class ServerSession final : private ComponentEventsView {
public:
    // The controls the window's description marks "for ServerSession".
    using Controls = frmMainDesign::ServerSessionControls;
    // How often the window paints while a session talks to the server: a
    // person reads a progress painted four times a second as readily as one
    // painted at every line, which would cost more than the download.
    static constexpr int kPaintPaceMs = 250;

    // Binds the controls of design; window is the one the design sits in
    // (its busy pointer); status the status bar, which shows the connection
    // and the download's progress. run: the check runs' record, whose stop
    // ends a session and which the component's events keep up to date
    // (connected, messages received).
    ServerSession(vb::Form& window, frmMainDesign& design, EmailStatusBar& status,
                  modGeneral::CheckRunState& run);
    // The component object goes, and its events reach nothing.
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // ---- the component object ----
    // Made at the window's load, with the session as its notification.
    // Without it the program cannot start: a box says why, and
    // StartupFailure ends the start.
    void CreateComponentObject();
    // Released at the window's shutdown: its events reach nothing from then on.
    void ReleaseComponentObject();
    // The current object, for a look from outside (the tests); none before
    // the load and after the shutdown.
    IqelPop3Com* ComponentObject() const { return gPop3.Get(); }

    // ---- the session ----
    // The component object gets the account's connection settings; the busy
    // pointer and the tab animation go on; the record's Connected is cleared.
    void PrepareConnection(int16_t account);
    // The animation, busy pointer and progress bar go off and the component
    // disconnects, sending the deletions marked and QUIT; the result is the
    // component's.
    com::HRESULT DisconnectAccount();
    // The user's stop (or the quit's) at any stage of a session: it ends at
    // once, and the component object is replaced by a fresh one.
    void StopSession();
    // The component object replaced by a fresh one, which the session hears;
    // the old one goes with everything it holds once nothing calls it.
    void RenewComponent();
    // A change of what the window shows made now, or, while a session paints
    // at a pace, right before its next painting in place of the owner's
    // change asked for before it.
    void WhenPainting(std::function<void()> change, const void* owner);

    // ---- calls on the component object ----
    // Throws the CallFailure of a failed result of a call on the object
    // (forms::Check, its LastErrorText standing in for error information
    // the call left none of).
    void Check(com::HRESULT hr) const;
    // Each of these throws the CallFailure of its failed call, and with no
    // object error 91.
    // Connects to the server PrepareConnection named.
    void Connect();
    // Downloads every message, or the headers of every message.
    void GetAll();
    void GetAllHeaders();
    // The messages the server listed, and message m (1-based) of them.
    int16_t MessageCount();
    com::ComPtr<IPop3Msg> Message(int16_t m);
    // The object's last error, LastError and LastErrorText.
    CallFailure LastError() const;

    // ---- the download ----
    // A download of total messages starts: its progress counts from the first.
    void StartDownload(int16_t total);
    // The bytes each message of the download brought, in order: a server may
    // send more than it listed. Taken once the download has ended.
    std::vector<int64_t> TakeDownloadedBytes();

    // ---- failure boxes ----
    // The box for a failed call, titled title.
    void ShowCallFailure(int16_t account, const CallFailure& failure, const QString& title);
    // The error boxes of the program: a numbered component error (the
    // plainer text some codes get is written back into text), and a failure
    // of the program itself.
    void ShowComponentError(int16_t account, int32_t code, QString& text, const QString& title);
    void ShowUnexpectedError(int16_t account, int32_t number, const QString& description,
                             const QString& title);

private:
    // The current object; throws when there is none.
    IqelPop3Com& Pop3();
    // The message collection, fetched afresh from the current object.
    com::ComPtr<IPop3Msgs> Messages();
    // The session's progress counts total messages from the first.
    void CountFromFirst(int16_t total);
    static void ShowErrorBox(const QString& prompt, const QString& title);

    void OnConnected() override;
    void OnReceived() override;
    void OnProgress(IqelPop3Com* owner, int32_t position, int32_t total) override;
    void OnCertificateRefused(int32_t code, const QString& reason) override;

    vb::Form& window_;
    Controls c_;
    EmailStatusBar& status_;
    modGeneral::CheckRunState& run_;
    // What the component object tells the session through, and the one
    // component object of the program.
    com::ComPtr<ComponentEvents> events_;
    com::ComPtr<IqelPop3Com> gPop3;
    // The server certificate this session refused (its verification code,
    // 0 for none, and the reason), which the failure's box names.
    struct RefusedCertificate {
        int32_t code = 0;
        QString reason;
    };
    RefusedCertificate refusedCertificate_;
    // The messages the session in progress fetches, for its progress text.
    int16_t downloadTotal_ = 0;
    // The bytes each message of the download brought, in order, and those of
    // the message arriving.
    std::vector<int64_t> downloadedBytes_;
    int64_t messageBytes_ = 0;
    // When the download's progress is shown, by the clock of the window.
    modCheck::ProgressPace progressPace_;
    QElapsedTimer progressClock_;
    bool progressShown_ = false;  // the session's progress was shown once
    // The window's painting at a pace while a session talks to its server.
    std::optional<vb::PaintPace> paintPace_;
};

}  // namespace forms
