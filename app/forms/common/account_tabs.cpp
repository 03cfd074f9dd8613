#include "app/forms/common/account_tabs.h"

#include "app/accounts/account_operations.h"
#include "app/accounts/account_table.h"

namespace forms {

void MakeAccountCurrent(int16_t account) { modAccounts::gCurrentAccount = account; }

void ChooseAccountTab(vb::TabStrip& tabs, int16_t account) {
    MakeAccountCurrent(account);
    if (account >= 1 && account <= tabs.TabCount()) tabs.Select(account);
}

AccountTabStrips::AccountTabStrips(frmMainDesign& design) : c_(design) {}

void AccountTabStrips::Clear() {
    c_.TabStripEmail.ClearTabs();
    c_.TabStripAcnts.ClearTabs();
}

void AccountTabStrips::Add(const QString& name, const QString& image) {
    c_.TabStripEmail.AddTab(name, image);
    c_.TabStripAcnts.AddTab(name, image);
}

void AccountTabStrips::Remove(int16_t account) {
    c_.TabStripEmail.RemoveTab(account);
    c_.TabStripAcnts.RemoveTab(account);
}

void AccountTabStrips::ShowCaption(int16_t account, const QString& caption) {
    c_.TabStripEmail.SetTabCaption(account, caption);
    c_.TabStripAcnts.SetTabCaption(account, caption);
}

void AccountTabStrips::Rename(int16_t account, const QString& before, const QString& name) {
    for (vb::TabStrip* strip : {&c_.TabStripEmail, &c_.TabStripAcnts})
        strip->SetTabCaption(account,
                             modAccounts::RenamedAccountText(strip->TabCaption(account), before, name));
}

void AccountTabStrips::ShowIcon(int16_t account, const QString& image) {
    c_.TabStripEmail.SetTabImage(account, image);
    c_.TabStripAcnts.SetTabImage(account, image);
}

void AccountTabStrips::Exchange(int16_t a, int16_t b) {
    for (vb::TabStrip* strip : {&c_.TabStripAcnts, &c_.TabStripEmail}) {
        const QString caption = strip->TabCaption(a), image = strip->TabImage(a);
        strip->SetTabCaption(a, strip->TabCaption(b));
        strip->SetTabImage(a, strip->TabImage(b));
        strip->SetTabCaption(b, caption);
        strip->SetTabImage(b, image);
    }
}

void AccountTabStrips::SetEnabled(bool enabled) {
    c_.TabStripEmail.SetEnabled(enabled);
    c_.TabStripAcnts.SetEnabled(enabled);
}

void AccountTabStrips::ShowRetrievalFrame(int16_t account, int image, bool testing) {
    vb::TabStrip& strip = testing ? c_.TabStripAcnts : c_.TabStripEmail;
    if (account >= 1 && account <= strip.TabCount()) strip.ShowTabFrame(account, image);
}

void AccountTabStrips::EndRetrievalFrames() {
    c_.TabStripEmail.EndTabFrames();
    c_.TabStripAcnts.EndTabFrames();
}

void AccountTabStrips::SelectEmailTab(int16_t account) { c_.TabStripEmail.Select(account); }
void AccountTabStrips::ChooseEmailTab(int16_t account) { ChooseAccountTab(c_.TabStripEmail, account); }
void AccountTabStrips::SelectAccountsTab(int16_t account) { c_.TabStripAcnts.Select(account); }
void AccountTabStrips::ChooseAccountsTab(int16_t account) { ChooseAccountTab(c_.TabStripAcnts, account); }

int16_t AccountTabStrips::EmailTabChosen() const {
    return static_cast<int16_t>(c_.TabStripEmail.SelectedItem());
}

int16_t AccountTabStrips::AccountsTabChosen() const {
    return static_cast<int16_t>(c_.TabStripAcnts.SelectedItem());
}

QString AccountTabStrips::AccountsTabCaption(int16_t account) const {
    return c_.TabStripAcnts.TabCaption(account);
}

}  // namespace forms
