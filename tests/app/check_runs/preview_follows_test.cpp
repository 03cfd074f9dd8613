// The open preview keeps to its message while the accounts change around it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/accounts/account_table.h"
#include "app/forms/common/account_tabs.h"
#include "app/forms/preview/frm_preview.h"
#include "app/general/message_store.h"
#include "app/general/server_operation.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/msg_box.h"
#include "tests/app/forms/preview/preview_button.h"
#include "tests/app/plain_mail.h"
#include "tests/app/scripted_main_window.h"
#include "tests/component/fake_pop3/fake_pop3_server.h"
#include "tests/support/pop3d_mailbox.h"

using namespace modAccounts;
using namespace modGeneral;
using testsupport::Pop3dMailbox;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

int16_t Numbered(const char* name) {
    for (int16_t a = 1; a <= gAccountCount; ++a)
        if (gAccounts[a].Name == QLatin1String(name)) return a;
    return 0;
}

// The subjects account holds in the store, in list order.
std::string Subjects(int16_t a) {
    QStringList subjects;
    for (int16_t m = 1; m <= gAccounts[a].MsgCount; ++m) subjects << Msg(a, m).Subject;
    return subjects.join(QLatin1Char(' ')).toStdString();
}

using test_preview::Click;

bool Enabled(frmPreview& preview, const char* key) { return test_preview::Button(preview, key).Enabled(); }

class PreviewFollows : public ::testing::Test {
protected:
    void TearDown() override { test_window::UnloadWindows(); }

    // The accounts on the test server, each with its mailbox, checked once.
    frmMain& OpenChecked(const std::vector<std::pair<const char*, const Pop3dMailbox*>>& accounts) {
        std::vector<test_window::Account> on;
        for (const auto& [name, mailbox] : accounts)
            on.push_back({name, server_.port, mailbox->user(), mailbox->password()});
        frmMain& main = test_window::Open(on);
        CheckAll(main);
        return main;
    }
    static void CheckAll(frmMain& main) {
        main.controls()
            .tbrButtons(frmMainElements::tbrButtons::kCheckAll)
            .Buttons(QStringLiteral("CheckAll"))
            .QtButton()
            .click();
    }
    // The preview of the message with this subject, asked for from the list.
    static frmPreview& Preview(frmMain& main, const char* account, const char* subject) {
        const int16_t a = Numbered(account);
        main.controls().TabStripEmail.Select(a);
        for (int16_t m = 1; m <= gAccounts[a].MsgCount; ++m)
            if (Msg(a, m).Subject == QLatin1String(subject)) gCurrentMsg = m;
        main.controls().mnuEmailPreview.Click();
        return vb::Forms::Get<frmPreview>();
    }

    testsupport::Pop3dServer server_ = testsupport::Pop3dServer::fromEnvironment();
};

// Whatever the Accounts page does, Save and Delete act on Home's "home2"
// alone, though Work's messages have the same UIDs.
TEST_F(PreviewFollows, SaveAndDeleteActOnTheMessageShownWhateverTheAccountsPageDoes) {
    struct Row {
        const char* name;
        std::vector<const char*> accounts;  // in tab order; Home's mailbox is "Home"
        std::function<void(frmMain&)> change;
        const char* order;  // the accounts after the change
    };
    const auto remove = [](const char* name) {
        return [name](frmMain& main) {
            forms::MakeAccountCurrent(Numbered(name));
            vb::ScriptedMsgBoxes boxes;
            boxes.Answer(vb::vbYes);
            main.accounts().DeleteAccount();
        };
    };
    const std::vector<Row> rows = {
        {"the account before it deleted", {"Work", "Home"}, remove("Work"), "Home"},
        {"the account after it deleted", {"Home", "Work"}, remove("Work"), "Home"},
        {"moved below the other",
         {"Home", "Work"},
         [](frmMain& main) { main.accounts().MoveAccount(1, 1); },
         "Work Home"},
        {"the other moved above it",
         {"Home", "Work"},
         [](frmMain& main) { main.accounts().MoveAccount(2, -1); },
         "Work Home"},
        {"nothing", {"Work", "Home"}, [](frmMain&) {}, "Work Home"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both mailboxes name their messages m1 to m3: equal UIDs.
        Pop3dMailbox home(server_), work(server_);
        for (const char* n : {"1", "2", "3"}) {
            home.add(std::string("m") + n, test_mail::Plain(std::string("home") + n));
            work.add(std::string("m") + n, test_mail::Plain(std::string("work") + n));
        }
        std::vector<std::pair<const char*, const Pop3dMailbox*>> accounts;
        for (const char* name : row.accounts)
            accounts.emplace_back(name, name == std::string("Home") ? &home : &work);
        frmMain& main = OpenChecked(accounts);
        ASSERT_EQ(Subjects(Numbered("Home")), "home1 home2 home3");
        frmPreview& preview = Preview(main, "Home", "home2");
        ASSERT_EQ(preview.txtPrvSubject.Text(), QStringLiteral("home2"));

        row.change(main);
        QStringList order;
        for (int16_t a = 1; a <= gAccountCount; ++a) order << gAccounts[a].Name;
        ASSERT_EQ(order.join(QLatin1Char(' ')).toStdString(), row.order);
        EXPECT_EQ(preview.txtPrvSubject.Text(), QStringLiteral("home2"));
        EXPECT_FALSE(preview.AccountGone());

        vb::ScriptedMsgBoxes boxes;
        vb::ScriptedDialogs dialogs;
        const QString saved = QDir::temp().filePath(QStringLiteral("follows.eml"));
        QFile::remove(saved);
        dialogs.ChooseFile(saved);
        Click(preview, "Save");
        EXPECT_TRUE(ReadFile(saved).contains("Subject: home2\r\n"))
            << ReadFile(saved).left(200).toStdString();
        EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().prompt.toStdString();

        boxes.Answer(vb::vbYes);
        Click(preview, "Delete");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Calls()[0].prompt.contains(QStringLiteral("'Home'")))
            << boxes.Calls()[0].prompt.toStdString();
        EXPECT_EQ(home.messageCount(), 2);
        EXPECT_EQ(work.messageCount(), 3);
        CheckAll(main);
        EXPECT_EQ(Subjects(Numbered("Home")), "home1 home3");
        if (Numbered("Work") != 0) {
            EXPECT_EQ(Subjects(Numbered("Work")), "work1 work2 work3");
        }
        TearDown();
    }
}

// Its own account deleted, the preview empties and says so; nothing of it can
// be acted on, and a message chosen in the list afterwards fills it again.
TEST_F(PreviewFollows, ItsOwnAccountDeletedThePreviewEmptiesAndSaysSo) {
    Pop3dMailbox alpha(server_), beta(server_);
    for (const char* n : {"1", "2"}) {
        alpha.add(std::string("a") + n, test_mail::Plain(std::string("alpha") + n));
        beta.add(std::string("b") + n, test_mail::Plain(std::string("beta") + n));
    }
    frmMain& main = OpenChecked({{"Alpha", &alpha}, {"Beta", &beta}});
    frmPreview& preview = Preview(main, "Beta", "beta2");
    forms::MakeAccountCurrent(Numbered("Beta"));
    {
        vb::ScriptedMsgBoxes boxes;
        boxes.Answer(vb::vbYes);
        main.accounts().DeleteAccount();
        ASSERT_EQ(boxes.Calls().size(), 1u) << "only the question: the window says the rest";
    }
    ASSERT_TRUE(vb::Forms::IsLoaded<frmPreview>());
    EXPECT_TRUE(preview.AccountGone());
    for (vb::TextBox* box :
         {&preview.txtPrvFrom, &preview.txtPrvTo, &preview.txtPrvSubject, &preview.txtPrvDate})
        EXPECT_TRUE(box->Text().isEmpty());
    EXPECT_TRUE(
        preview.rtbBody.Text().startsWith(QStringLiteral("The account of this message has been deleted")));
    for (const char* key : {"Save", "Print", "Delete", "Reply", "Open", "Previous", "Next"})
        EXPECT_FALSE(Enabled(preview, key)) << key;
    EXPECT_TRUE(Enabled(preview, "Exit Preview"));
    EXPECT_EQ(alpha.messageCount(), 2);

    // The list's next choice fills it again.
    Preview(main, "Alpha", "alpha1");
    EXPECT_FALSE(preview.AccountGone());
    EXPECT_EQ(preview.txtPrvSubject.Text(), QStringLiteral("alpha1"));
    EXPECT_TRUE(Enabled(preview, "Save") && Enabled(preview, "Next"));
}

// While a check empties and downloads its account anew, Save, Next and
// Previous act on the list as it was; after the check, on the new one.
TEST_F(PreviewFollows, SaveAndNextDuringACheckOfItsOwnAccount) {
    using namespace fakepop3;
    const std::vector<std::string> messages = {test_mail::Plain("one"), test_mail::Plain("two"),
                                               test_mail::Plain("three")};
    const auto session = [&](bool stall) {
        Script script = LoginAndList(messages);
        // The server waits before its first message: the check is under way.
        if (stall) script.push_back(Pause(3000));
        for (const std::string& message : messages) AppendRetr(script, message);
        for (const Step& step : {Receive(), Send("+OK bye\r\n"), Close()}) script.push_back(step);
        return script;
    };
    FakePop3Server server({session(false), session(true)});
    frmMain& main = test_window::OpenOnServer(server.port(), {"Home"});
    // Every check downloads the mailbox, also when its count is unchanged.
    modOptions::gOpt.QuickCheck = 0;
    CheckAll(main);
    ASSERT_EQ(Subjects(1), "one two three");
    frmPreview& preview = Preview(main, "Home", "two");
    const QString saved = QDir::temp().filePath(QStringLiteral("during.eml"));
    QFile::remove(saved);

    struct Seen {
        QString subject;
        bool previous = false;
        bool next = false;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        seen.push_back(
            {preview.txtPrvSubject.Text(), Enabled(preview, "Previous"), Enabled(preview, "Next")});
    };
    bool acted = false;
    vb::ScriptedMsgBoxes boxes;
    vb::ScriptedDialogs dialogs;
    dialogs.ChooseFile(saved);
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Act once the account's old list is gone and the download waits.
        if (acted || !ServerOperation::Running() || gAccounts[1].MsgCount != 0) return;
        acted = true;
        poll.stop();
        Click(preview, "Save");
        look();
        Click(preview, "Next");
        look();
        Click(preview, "Previous");
        Click(preview, "Previous");
        look();
    });
    poll.start();
    CheckAll(main);
    ASSERT_TRUE(acted) << "the preview was used while the check ran";
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().prompt.toStdString();
    EXPECT_TRUE(ReadFile(saved).contains("Subject: two\r\n")) << ReadFile(saved).left(200).toStdString();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].subject, QStringLiteral("two"));
    EXPECT_TRUE(seen[0].previous && seen[0].next);
    EXPECT_EQ(seen[1].subject, QStringLiteral("three"));
    EXPECT_TRUE(seen[1].previous && !seen[1].next) << "the list's end is not known yet";
    EXPECT_EQ(seen[2].subject, QStringLiteral("two")) << "one step back, no further than the copies held";

    // The new list is in: the preview follows it again.
    ASSERT_EQ(Subjects(1), "one two three");
    EXPECT_TRUE(Enabled(preview, "Previous") && Enabled(preview, "Next"));
    Click(preview, "Previous");
    EXPECT_EQ(preview.txtPrvSubject.Text(), QStringLiteral("one"));
    EXPECT_EQ(preview.Shown().slot, 1);
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
