#pragma once
// The program's main window. Its designed controls come from frm_main.form;
// the data modules reach it only through the views it registers.
#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "app/accounts/account_operations.h"
#include "app/accounts/account_table.h"
#include "app/forms/accounts_page/accounts_page.h"
#include "app/forms/check_runs/check_runs.h"
#include "app/forms/common/account_tabs.h"
#include "app/forms/common/checks_paused.h"
#include "app/forms/common/operation_scope.h"
#include "app/forms/email_page/email_page.h"
#include "app/forms/main_window/child_window_link.h"
#include "app/forms/main_window/frm_main_design.h"
#include "app/forms/main_window/layout.h"
#include "app/forms/options_page/options_page.h"
#include "app/forms/pages_common/command_keys.h"
#include "app/forms/pickers/pickers.h"
#include "app/forms/rules_page/rules_page.h"
#include "app/forms/server_session/server_session.h"
#include "app/forms/status_bar/email_status_bar.h"
#include "app/forms/tray/tray_commands.h"
#include "app/general/check_status.h"
#include "app/general/message_ref.h"
#include "app/options/options_view.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/form.h"
#include "platform/ui/list_view.h"

class frmMain : public vb::Form,
                private frmMainDesign,
                private RulesPage::Host,
                private OptionsPage::Host,
                private Pickers::Host,
                private forms::EmailTabClick,
                private TrayCommands::Host,
                private AccountsPage::Host,
                private forms::OperationWindow,
                private modOptions::MainWindowView {
public:
    frmMain();

    // The designed controls, for driving the window as its user does (the
    // tests, the benchmarks). The program's own code reaches a control only
    // through the window or the page that owns it.
    frmMainDesign& controls() { return *this; }

    // ---- load and shutdown ----
    // Set by the tray menu's quit command; a close with "CloseButton" on
    // then ends the program instead of going to the tray.
    bool mQuitting = false;

    // ---- control enabling ----
    // The working state with at least one account, else the "no account" state.
    void EnableMainControls() override;
    void DisableEmailControls() override;

    // ---- retrieval mode ----
    // enable false enters retrieval mode (the Email page in front, page
    // buttons, tool bars, tab strips and tray commands disabled, the Stop
    // button shown when showStop); true leaves it and brings the user's page
    // back. Every server operation calls it before and after, with the same
    // showStop.
    void SetRetrievalMode(bool enable, bool showStop) override;
    // Brings pane to the front, re-selecting the current account's tab; does
    // nothing while the Email page is the user's page or a connection test runs.
    void ShowCurrentPane(int16_t pane);
    // The page bar is usable only while no page holds unsaved edits (account,
    // rules or options) and no server operation runs: leaving a page must
    // never cost its edits. Every page calls it when its edits change.
    void UpdatePageBar() override;

    // ---- the window's parts ----
    // The tray icon and menu, the tool bars' command keys (which every page
    // registers into) and the owner-drawn menus.
    TrayCommands& tray() { return tray_; }
    // What the child windows are given: the pages they act on.
    forms::MainWindowLink& childWindows() { return children_; }
    // The sessions with the mail servers and the component object they own.
    forms::ServerSession& session() { return session_; }
    OptionsPage& options() { return options_; }
    Pickers& pickers() { return pickers_; }
    // The message list, its pointer events, the message menu and deletion.
    EmailPage& email() { return email_; }
    // The status bar under the list, and what its panels show.
    forms::EmailStatusBar& statusBar() { return statusBar_; }
    // The layout at load and at each resize, and the list's column widths.
    MainLayout& layout() { return layout_; }
    RulesPage& rules() { return rules_; }
    // The account check, the check runs, their schedule and timers.
    CheckRuns& checks() { return checks_; }
    AccountsPage& accounts() { return accounts_; }

    // ---- pages ----
    // The page switch of the main tool bar: the page, its account tab and
    // banner, and the "no account" banner over the first three pages.
    void SwitchPane(int16_t pane) override;
    // pane in front with its banner, its account tab re-selected (the Rules
    // page shows the saved rules unless edits are pending), every other page
    // hidden.
    void ShowPage(int16_t pane) override;
    // The Email tab strip chose an account: its client button and its list,
    // unless it is the account the list shows already.
    void TabStripEmail_Click() override;
    // Chooses account's tab on the Email tab strip, which then acts as for
    // the user's click.
    void SelectEmailTab(int16_t account) { tabs_.SelectEmailTab(account); }

    // ---- quit ----
    // The session ends (a signal or the session manager): the same quit.
    void EndSession();
    // The display is gone: the shutdown runs at once, under whatever loop
    // or server operation waits (nothing returns to them: the process ends).
    void EndWithoutDisplay();

    // ---- mail-client button ----
    // Stores the icon of the program at path under "MailClient" & number in
    // imlPopMenu and imlClientButtons, replacing an older one: the program's
    // own icon at 16 by 16, or the "FolderX" picture when it has none.
    // Number 0 is the default client, 1 and up the accounts' own.
    void LoadMailClientIcon(const QString& path, int16_t number) override;
    // Points the start button, the tray entry and the Test buttons at the
    // picture of number, or at the "no client" pictures for -1.
    void SetMailClientButton(int16_t number) override;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    // Minimised: the window goes into the tray. Normal or maximised: the
    // layout follows the change in size.
    void Form_Resize() override;

private:
    // The steps of the load, in its order.
    // The account count and the options from the settings, the sort.
    void LoadStoredOptions();
    // Every stored account with its tabs, or the "no account" state.
    void LoadAccounts();
    void LoadAccountAtStart(int16_t i, const QDateTime& now);
    void ResetRunState();
    void ShowMailClientButtons();
    void ShowEmailPage();
    // The quit, with every open modal window closed unanswered, once no
    // server operation runs and no modal window or menu waits.
    void QuitWhenIdle() override;
    // The Size command: the size and place the load gave the window.
    void RestoreStartSize() override;
    void ShowOptionsPanel(int node) override;
    // Shutdown: everything the load set up is undone, each step whatever
    // the one before it did.
    void ShutDown();
    // Every image list filled with its pictures (the window's construction).
    void FillPictures();
    forms::CheckPauses& Checks() override { return checks_; }

    // ---- options ----
    // What the option values ask of the window itself: whether the mail
    // client can start, and the failure boxes.
    bool IsUsableProgram(const QString& path) const override;
    void ReportOptionsFailure(const QString& title, const QString& text) override;
    // Each part of the window registers the views the options drive, for
    // the time the window is loaded.
    void RegisterViews();
    void ReleaseViews();
    // What the Options page asks of the window.
    void RunDialogWithChecksPaused(const std::function<void(QWidget* owner)>& dialog) override;
    void UnloadWindow() override;

    // The window's own state, then its parts. A part is built after what it
    // uses while it is built (the record, the command keys of tray_) and
    // goes before it; the pages that children_ links are only reached once
    // the window is loaded.
    // What the check runs keep between one run and the next, which the
    // parts that show or change it are handed.
    modGeneral::CheckRunState run_;
    bool quitPending_ = false;
    bool inRetrieval_ = false;
    ViewSlot<modOptions::MainWindowView>::Registration windowView_;
    TrayCommands tray_{*this, *this, *this, run_};
    // The Email and Accounts pages' account tabs, which the window, the
    // pages and the checks change.
    forms::AccountTabStrips tabs_{*this};
    forms::ChildWindowLink children_{*this, tabs_, email_, rules_, checks_};
    // The Email page's status bar, which the session, the pages, the checks
    // and the window write.
    forms::EmailStatusBar statusBar_{*this, run_};
    // The sessions with the mail servers, which the checks and the deletions
    // on the server both run.
    forms::ServerSession session_{*this, *this, statusBar_, run_};
    OptionsPage options_{*this, tray_.Commands(), *this};
    // The client and sound pickers of the Options and Accounts pages.
    Pickers pickers_{*this, tray_.Commands(), *this};
    EmailPage email_{*this,     *this, session_,         statusBar_, tabs_,
                     children_, *this, tray_.Commands(), *this,      run_};
    MainLayout layout_{*this, *this, tray_.Commands()};
    RulesPage rules_{*this, *this, children_, tray_.Commands(), *this};
    CheckRuns checks_{*this, *this,  session_, children_,        tray_.Status(), email_, statusBar_,
                      tabs_, rules_, *this,    tray_.Commands(), *this,          run_};
    AccountsPage accounts_{*this,   tray_.Status(), email_, statusBar_,       tabs_, rules_,
                           checks_, run_,           *this,  tray_.Commands(), *this};
};
