#include "app/forms/status_bar/email_status_bar.h"

#include "app/accounts/account_table.h"
#include "app/check/schedule.h"
#include "app/forms/pages_common/window_slots.h"
#include "app/forms/status_bar/list_tallies.h"

namespace forms {

EmailStatusBar::EmailStatusBar(frmMainDesign& design, const modGeneral::CheckRunState& run)
    : c_(design), run_(run) {
    c_.StatusBar.MouseMove = [this](int b, int s, int x, int y) { StatusBar_MouseMove(b, s, x, y); };
}

void EmailStatusBar::ShowAccountResult(int16_t account) {
    c_.StatusBar.SetPanelText(panel::kResult, modAccounts::gAccounts[account].Result);
}

void EmailStatusBar::ShowConnecting(int16_t account) {
    c_.StatusBar.SetPanelText(
        panel::kResult, modAccounts::gAccounts[account].Name + QStringLiteral(" - Connection in Progress"));
}

void EmailStatusBar::ShowCount(std::optional<int16_t> count, const QPixmap& picture) {
    shown_.count = count;
    c_.StatusBar.SetPanelText(panel::kNewCount, count ? QString::number(*count) : QString());
    c_.StatusBar.SetPanelPicture(panel::kNewCount, picture);
}

void EmailStatusBar::ShowAccountStatus(int16_t account) {
    const modAccounts::Account& shown = modAccounts::gAccounts[account];
    shown_.checkedAt = shown.CheckedAt;
    c_.StatusBar.SetPanelText(panel::kStatus, shown.Status);
}

void EmailStatusBar::ShowStartUpCountdown(int seconds) {
    shown_.checkedAt = QDateTime();
    c_.StatusBar.SetPanelText(panel::kStatus, QStringLiteral("StartUp Check: ") + QString::number(seconds) +
                                                  QStringLiteral(" sec"));
}

void EmailStatusBar::ShowAutoCheck() {
    ShowAutoCheckPanel(run_.AutoCheckOn ? AutoCheckShown::kScheduled : AutoCheckShown::kOff,
                       run_.AutoCheckText);
}

void EmailStatusBar::ShowAutoCheckPanel(AutoCheckShown shown, const QString& text) {
    shown_.autoCheck = shown;
    c_.StatusBar.SetPanelText(panel::kAutoCheck, text);
}

void EmailStatusBar::ShowProgress(const QString& percentText, int32_t received, int32_t total) {
    shown_.checkedAt = QDateTime();
    c_.StatusBar.SetPanelText(panel::kStatus, percentText);
    ShowAutoCheckPanel(AutoCheckShown::kRetrieving, QStringLiteral("Retrieving... (") +
                                                        QString::number(received) + QStringLiteral(" of ") +
                                                        QString::number(total) + QStringLiteral(")"));
}

void EmailStatusBar::ShowStopping(int32_t received) {
    c_.StatusBar.SetPanelText(panel::kResult, QStringLiteral("Terminating Connection...Please Wait"));
    ShowAutoCheckPanel(AutoCheckShown::kStopping,
                       QStringLiteral("Stopping Retrieve... ") + QString::number(received));
}

void EmailStatusBar::ShowNoAccounts() {
    c_.StatusBar.SetPanelText(panel::kResult, QStringLiteral("No Accounts have been created..."));
    // The count of an account that is gone goes with it.
    ShowCount(std::nullopt, QPixmap());
    shown_.checkedAt = QDateTime();
    c_.StatusBar.SetPanelText(panel::kStatus, QString());
    ShowAutoCheck();
}

void EmailStatusBar::ShowClock(const QDateTime& now) {
    c_.StatusBar.SetPanelText(panel::kClock, modCheck::ClockPanelText(now));
}

int EmailStatusBar::ResultPanelWidth() const { return c_.StatusBar.PanelWidth(panel::kResult); }

void EmailStatusBar::StatusBar_MouseMove(int, int, int x, int) {
    vb::StatusBar& bar = c_.StatusBar;
    int over = 0;
    for (int k = 1; k <= bar.PanelCount() && over == 0; ++k) {
        const int right = k < bar.PanelCount() ? bar.PanelLeft(k + 1) : bar.PanelLeft(k) + bar.PanelWidth(k);
        if (x > bar.PanelLeft(k) && x < right) over = k;
    }
    switch (over) {
        case panel::kResult:
            bar.SetToolTipText(bar.PanelText(over));
            break;
        case panel::kNewCount: {
            using namespace modAccounts;
            const int16_t a = gCurrentAccount;
            if (a < 1 || a > gAccountCount) break;
            bar.SetToolTipText(CountPanelTip(
                shown_.count, {gAccounts[a].SpamCount, gAccounts[a].DeleteCount, gAccounts[a].MsgCount,
                               gAccounts[a].NewCount,
                               gAttachTally >= 1 || gDeleteAttachTally >= 1 || gAttachNewTally >= 1}));
            break;
        }
        case panel::kStatus:
            bar.SetToolTipText(StatusPanelTip(bar.PanelText(over), shown_.checkedAt));
            break;
        case panel::kAutoCheck:
            bar.SetToolTipText(AutoCheckPanelTip(shown_.autoCheck, bar.PanelText(over), run_.NextCheckStamp));
            break;
        case panel::kClock:
            bar.SetToolTipText(ClockPanelTip(modCheck::gClock()));
            break;
        default:
            break;  // over no panel the tip stays
    }
}

}  // namespace forms
