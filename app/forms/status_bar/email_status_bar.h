#pragma once
// The Email page's status bar and its one writer: the checks, the server
// session, the Accounts page and the window each say what happened, and the
// bar shows it and keeps what it shows, from which the panels' tips are told.
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <optional>

#include "app/forms/main_window/frm_main_design.h"
#include "app/forms/status_bar/status_bar_tips.h"
#include "app/general/check_status.h"

namespace forms {

// What the panels show, beyond their texts.
struct StatusBarShown {
    std::optional<int16_t> count;  // panel 2's number; none when it is empty
    QDateTime checkedAt;           // panel 3 tells of the check made then; invalid for any other status
    AutoCheckShown autoCheck = AutoCheckShown::kOff;
};

class EmailStatusBar {
public:
    // The controls the window's description marks "for EmailStatusBar".
    using Controls = frmMainDesign::EmailStatusBarControls;

    // run is the check runs' record: the schedule's text and next moment.
    EmailStatusBar(frmMainDesign& design, const modGeneral::CheckRunState& run);
    EmailStatusBar(const EmailStatusBar&) = delete;
    EmailStatusBar& operator=(const EmailStatusBar&) = delete;

    // ---- panel 1, the result ----
    // The account's last result (its name before a check).
    void ShowAccountResult(int16_t account);
    // "<name> - Connection in Progress".
    void ShowConnecting(int16_t account);

    // ---- panel 2, the count ----
    // The number of the messages the list marks with picture; none: empty.
    void ShowCount(std::optional<int16_t> count, const QPixmap& picture);

    // ---- panel 3, the status ----
    // The account's status: "Not Checked" or the time of its last check.
    void ShowAccountStatus(int16_t account);
    // "StartUp Check: <seconds> sec".
    void ShowStartUpCountdown(int seconds);

    // ---- panel 4, the automatic check ----
    // The record's schedule: the next check's time, or the check is off.
    void ShowAutoCheck();

    // ---- several panels ----
    // A download's progress: its percentage in panel 3, "Retrieving...
    // (<received> of <total>)" in panel 4.
    void ShowProgress(const QString& percentText, int32_t received, int32_t total);
    // A stopped download ending: panels 1 and 4.
    void ShowStopping(int32_t received);
    // No account is left: panels 1 to 4.
    void ShowNoAccounts();

    // ---- panel 5 ----
    void ShowClock(const QDateTime& now);

    // The result panel's width, which the download's progress bar covers.
    int ResultPanelWidth() const;
    const StatusBarShown& Shown() const { return shown_; }

    // The tip of the panel under the pointer.
    void StatusBar_MouseMove(int Button, int Shift, int x, int y);

private:
    void ShowAutoCheckPanel(AutoCheckShown shown, const QString& text);

    Controls c_;
    const modGeneral::CheckRunState& run_;
    StatusBarShown shown_;
};

}  // namespace forms
