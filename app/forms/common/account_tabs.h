#pragma once
// The current account and the account tab strips that show it.
#include <QString>
#include <cstdint>

#include "app/forms/main_window/frm_main_design.h"
#include "platform/ui/tab_strip.h"

namespace forms {

// account (0 for none) becomes the current one. The program changes the
// current account only here; which tabs show it is the caller's.
void MakeAccountCurrent(int16_t account);

// account becomes the current one and, when tabs has its tab, the chosen tab:
// a tab chosen anew runs the strip's click, and one chosen already still
// leaves account current.
void ChooseAccountTab(vb::TabStrip& tabs, int16_t account);

// The Email and Accounts pages' tab strips, one tab per account in tab
// order, and their one writer: the window, the pages and the checks say
// what changed and both strips follow. The Accounts page's drag and focus
// handlers read the strips they are wired to.
class AccountTabStrips {
public:
    // The controls the window's description marks "for AccountTabStrips".
    using Controls = frmMainDesign::AccountTabStripsControls;

    explicit AccountTabStrips(frmMainDesign& design);
    AccountTabStrips(const AccountTabStrips&) = delete;
    AccountTabStrips& operator=(const AccountTabStrips&) = delete;

    // ---- the tabs, on both strips ----
    void Clear();
    // A tab for the account after the last, with its picture key.
    void Add(const QString& name, const QString& image);
    void Remove(int16_t account);
    void ShowCaption(int16_t account, const QString& caption);
    // Each strip's caption of account with the name before replaced by name.
    void Rename(int16_t account, const QString& before, const QString& name);
    void ShowIcon(int16_t account, const QString& image);
    // Accounts a and b exchange their tabs' captions and pictures.
    void Exchange(int16_t a, int16_t b);
    // Both strips take the user's clicks, or neither does.
    void SetEnabled(bool enabled);
    // One frame of the retrieval animation, the tab icons' picture of that
    // index, on account's tab of the strip the user sees: the Accounts
    // page's during a connection test.
    void ShowRetrievalFrame(int16_t account, int image, bool testing);
    // The animation stopped: the tab keeps its last frame as its picture.
    void EndRetrievalFrames();

    // ---- the chosen tab ----
    // account's tab chosen on the Email strip, which acts as for the user's
    // click; the Choose forms make account current as well (see
    // ChooseAccountTab).
    void SelectEmailTab(int16_t account);
    void ChooseEmailTab(int16_t account);
    void SelectAccountsTab(int16_t account);
    void ChooseAccountsTab(int16_t account);
    int16_t EmailTabChosen() const;
    int16_t AccountsTabChosen() const;
    QString AccountsTabCaption(int16_t account) const;

private:
    Controls c_;
};

}  // namespace forms
