// One account checked against its mail server through the component, and
// the Accounts page's connection test.
#include "app/forms/check_runs/check_runs.h"
#include "app/forms/server_session/server_session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/accounts/account_table.h"
#include "app/check/check_texts.h"
#include "app/check/schedule.h"
#include "app/check/stored_message.h"
#include "app/common/date_text.h"
#include "app/common/flag_scope.h"
#include "app/forms/check_runs/freed_memory.h"
#include "app/forms/common/operation_scope.h"
#include "app/forms/email_page/message_list_refresh.h"
#include "app/forms/pages_common/window_slots.h"
#include "app/forms/server_session/attachment_names.h"
#include "app/forms/server_session/component_calls.h"
#include "app/general/check_status.h"
#include "app/general/message_ref.h"
#include "app/general/message_spool_file.h"
#include "app/general/message_store.h"
#include "app/options/option_values.h"
#include "app/rules/rule_engine.h"
#include "platform/loop/message_loop.h"
#include "platform/text/header_block.h"
#include "platform/ui/msg_box.h"

namespace {

// From this size on a message is read from its file.
constexpr int64_t kLargeMessageBytes = 1 << 20;

// A failed or stopped account keeps its old rows but counts none of them.
void ZeroAccount(int16_t a) {
    using namespace modAccounts;
    gAccounts[a].MsgCount = 0;
    gAccounts[a].UnreadCount = 0;
    gAccounts[a].NewCount = 0;
    gAccounts[a].HasMail = false;
    gAccounts[a].HasNewMail = false;
    gAccounts[a].Connected = false;
    gAccounts[a].DeleteCount = 0;
    gAccounts[a].SpamCount = 0;
    gAccounts[a].Incomplete = false;
}

// A large message's bytes from its own file: the file kept with its header
// block read, else the file read whole; false when neither can be done.
bool ReadFromFile(IPop3Msg& msg, modCheck::DownloadedMessage& m) {
    if (std::shared_ptr<const modGeneral::KeptMessageFile> file = forms::KeepMessageFile(msg)) {
        if (std::optional<QByteArray> head = file->HeaderBlock()) {
            m.body = std::move(*head);
            m.file = std::move(file);
            return true;
        }
    }
    std::optional<QByteArray> bytes = forms::ReadMessageFile(msg);
    if (bytes) m.body = std::move(*bytes);
    return bytes.has_value();
}

// The message's fields; none when its bytes are gone: a message of which
// bytes arrived that gives none back lost its file after the download (a
// cleaner of the temporary folder, a full disk), and a record of it would be
// blank. One the server sent empty is read as it came.
std::optional<modCheck::DownloadedMessage> ReadMessage(IPop3Msg& msg, int64_t downloadedBytes) {
    modCheck::DownloadedMessage m;
    forms::Check(msg.get_Size(&m.size));
    m.from = forms::ReadText(msg, &IPop3Msg::get_From);
    m.to = forms::ReadText(msg, &IPop3Msg::get_To);
    m.subject = forms::ReadText(msg, &IPop3Msg::get_Subject);
    // A date the component cannot read leaves the message without one
    // instead of failing the whole account.
    m.date = forms::ReadDate(msg);
    // A large message stays in its own file, which the record keeps, and only
    // its header block is held: its Body text would cost several times its
    // size at once. Large by what arrived, since a server may send far more
    // than it listed. A file that cannot be kept is read whole.
    if (std::max<int64_t>(downloadedBytes, m.size) < kLargeMessageBytes || !ReadFromFile(msg, m))
        m.body = forms::ReadBytes(msg, &IPop3Msg::get_Body);
    if (m.body.isEmpty() && downloadedBytes > 0) return std::nullopt;
    m.plainText = forms::ReadUtf8(msg, &IPop3Msg::get_PlainText);
    m.uid = forms::ReadText(msg, &IPop3Msg::get_Uid);
    com::ComPtr<IPop3Attachments> attachments;
    forms::Check(msg.get_Attachments(attachments.ReleaseAndGetAddressOf()));
    int16_t count = 0;
    forms::Check(attachments->get_Count(&count));
    m.attachments = count;
    if (count > 0) m.attachmentNames = forms::AttachmentNames(msg);
    return m;
}

// The bytes up to and including the first empty line; all of them when
// there is none.
QByteArray HeaderBlockOf(const QByteArray& bytes) {
    const std::size_t end =
        text::HeaderBlockEnd(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return end == std::string_view::npos ? bytes : bytes.left(static_cast<qsizetype>(end));
}

// The window's loop handles what waits for it: a pass over many messages
// gives way in slices this long, so the window never waits long for it.
constexpr qint64 kSliceMs = 4;
void LetLoopRun() {
    for (int i = 0; i < 32 && platform::loop::PumpPending(); ++i) {
    }
}

class LoopTurns {
public:
    LoopTurns() { slice_.start(); }
    // Lets the loop run once the slice is over; true when it ran.
    bool GiveWay() {
        if (slice_.elapsed() < kSliceMs) return false;
        LetLoopRun();
        slice_.restart();
        return true;
    }

private:
    QElapsedTimer slice_;
};

// Messages 1 to count of the download as records, in the server's order;
// incomplete tells whether one looks cut short by a lost connection, unread
// counts those left out because they could not be read. None when the user
// stopped the check (or the session ended) meanwhile: stop is the flag their
// stop raises.
std::optional<std::vector<modGeneral::StoredMessage>> ReadDownloaded(forms::ServerSession& session, int count,
                                                                     const std::vector<int64_t>& downloaded,
                                                                     bool& incomplete, int16_t& unread,
                                                                     const bool& stop) {
    std::vector<modGeneral::StoredMessage> messages;
    messages.reserve(static_cast<size_t>(count));
    // The messages held in memory go to one file, each record keeping its
    // header block: nothing shows the rest until a message is opened. They
    // are handed to the file a batch at a time; a record keeps its whole
    // bytes until they are written, so one that could not be stays whole in
    // memory.
    modGeneral::MessageSpoolFile spool;
    struct Spooled {
        size_t record;
        qint64 at;
        qint64 size;
    };
    std::vector<Spooled> spooled;
    std::vector<size_t> queued;
    std::vector<QByteArray> batch;
    qint64 batchBytes = 0;
    // The records whose bytes are written keep only their header blocks.
    const auto dropWritten = [&](const std::vector<qint64>& starts) {
        for (const qint64 at : starts) {
            modGeneral::StoredMessage& stored = messages[queued[spooled.size()]];
            spooled.push_back({queued[spooled.size()], at, stored.Body.size()});
            stored.Body = HeaderBlockOf(stored.Body);
        }
    };
    const auto queueBatch = [&] {
        spool.Write(std::exchange(batch, {}));
        batchBytes = 0;
        dropWritten(spool.TakeWritten());
    };
    constexpr qint64 kBatchBytes = 256 * 1024;
    LoopTurns turns;
    for (int m = 1; m <= count; ++m) {
        const auto index = static_cast<size_t>(m - 1);
        std::optional<modCheck::DownloadedMessage> message = ReadMessage(
            *session.Message(static_cast<int16_t>(m)), index < downloaded.size() ? downloaded[index] : 0);
        if (message) {
            incomplete = incomplete || modCheck::LooksCutShort(*message);
            modGeneral::StoredMessage stored = modCheck::ToStoredMessage(std::move(*message));
            if (!stored.File && !stored.Body.isEmpty() && spool.Opened()) {
                queued.push_back(messages.size());
                batch.push_back(stored.Body);
                batchBytes += stored.Body.size();
            }
            messages.push_back(std::move(stored));
            if (batchBytes >= kBatchBytes) queueBatch();
        } else {
            ++unread;
        }
        if (turns.GiveWay() && stop) return std::nullopt;
    }
    queueBatch();
    dropWritten(spool.Finish());
    if (const std::shared_ptr<const modGeneral::KeptMessageFile> file = spool.Keep())
        for (const Spooled& s : spooled) messages[s.record].File = file->Slice(s.at, s.size);
    return messages;
}

}  // namespace

void CheckRuns::RetrieveAccountMessages(int16_t a) {
    using namespace modAccounts;
    try {
        session_.PrepareConnection(a);
        session_.Connect();
        // A session that never greeted us has nothing to count.
        if (!run_.Connected) {
            session_.DisconnectAccount();
            ZeroAccount(a);
            return;
        }
        gAccounts[a].Connected = true;
        if (window_.WindowState() != vb::vbMinimized) c_.ProgressBar.SetVisible(true);
        // The load disconnects on every path, before it reads a message.
        if (!LoadAccountMessages(a) && run_.UserStop) ZeroAccount(a);
    } catch (...) {
        const forms::CallFailure failure = forms::CurrentFailure();
        session_.DisconnectAccount();
        const bool hidden = modOptions::gOpt.SuppressConnectErrors == 1 && failure.component &&
                            modCheck::SuppressedOnConnect(failure.number);
        // A connection the user stopped is no error to report.
        if (!hidden && !run_.UserStop)
            session_.ShowCallFailure(a, failure, QStringLiteral("Error Establishing Connection"));
        ZeroAccount(a);
    }
}

bool CheckRuns::LoadAccountMessages(int16_t a) {
    using namespace modAccounts;
    using namespace modGeneral;
    try {
        gAccounts[a].Incomplete = false;
        gAccounts[a].HasNewMail = false;
        gAccounts[a].HasMail = false;
        gAccounts[a].NewCount = 0;
        gAccounts[a].DeleteCount = 0;
        gAccounts[a].SpamCount = 0;

        const int16_t serverCount = session_.MessageCount();
        // Messages the last check could not read are read now, whatever the count.
        if (modOptions::gOpt.QuickCheck == 1 && serverCount == gAccounts[a].MsgCount &&
            gAccounts[a].UnreadCount == 0) {
            // The stored rows stand: nothing is downloaded.
            session_.DisconnectAccount();
        } else if (!DownloadAccountMessages(a, serverCount)) {
            return false;
        }
        CountAccountMessages(a);
        return true;
    } catch (...) {
        const forms::CallFailure failure = forms::CurrentFailure();
        session_.DisconnectAccount();
        const bool hidden = modOptions::gOpt.SuppressRetrieveErrors == 1 && failure.component &&
                            modCheck::SuppressedOnLoad(failure.number);
        if (!run_.UserStop && !hidden)
            session_.ShowCallFailure(a, failure, QStringLiteral("Error Processing Messages"));
        ZeroAccount(a);
        return false;
    }
}

bool CheckRuns::DownloadAccountMessages(int16_t a, int16_t serverCount) {
    using namespace modAccounts;
    using namespace modGeneral;
    // The old messages go before the new ones arrive: whatever happens next,
    // the account counts none of them again. Their records are freed off
    // the window's thread; a window showing one keeps its own copy.
    TellMessagesReplacing(a);
    gAccounts[a].MsgCount = 0;
    gAccounts[a].UnreadCount = 0;
    forms::FreeElsewhere(std::exchange(AccountRow(a).Messages, {}));
    if (serverCount == 0) {
        session_.DisconnectAccount();
        return true;
    }
    session_.StartDownload(serverCount);
    session_.GetAll();
    session_.DisconnectAccount();
    // A stop replaced the component: the account is discarded.
    if (run_.UserStop) return false;
    bool incomplete = false;
    int16_t unread = 0;
    std::optional<std::vector<StoredMessage>> read = ReadDownloaded(
        session_, serverCount, session_.TakeDownloadedBytes(), incomplete, unread, run_.UserStop);
    // The component keeps what it downloaded until its next session; the
    // store has it all now, so a fresh object takes the old one's place and
    // the mailbox is held once.
    session_.RenewComponent();
    // What the large messages' objects held while they were read goes with
    // them at once: given back while the check goes on.
    forms::ReturnFreedMemory();
    LetLoopRun();
    if (!read) return false;
    AccountRow(a).Messages = std::move(*read);
    gAccounts[a].MsgCount = static_cast<int16_t>(serverCount - unread);
    gAccounts[a].UnreadCount = unread;
    gAccounts[a].Incomplete = incomplete;
    // The component lists no more than a 16-bit count of messages.
    gAccounts[a].MoreThanListed = serverCount == INT16_MAX;
    if (gAccounts[a].Incomplete) run_.IncompleteList += gAccounts[a].Name + QStringLiteral("\r\n");
    return true;
}

void CheckRuns::CountAccountMessages(int16_t a) {
    using namespace modAccounts;
    using namespace modGeneral;
    const int16_t count = gAccounts[a].MsgCount;
    gAccounts[a].HasMail = count > 0;
    // Every message is read: a stop meanwhile ends the run after the
    // account, as one heard while its list fills.
    LoopTurns turns;
    const int16_t fresh = modCheck::MarkNewMessages(a, [&turns] { turns.GiveWay(); });
    for (int m = 1; m <= count; ++m) {
        modRules::ApplyRulesToMessage(a, static_cast<int16_t>(m));
        turns.GiveWay();
    }
    run_.TotalMsgCount += count;
    gAccounts[a].NewCount = fresh;
    gAccounts[a].HasNewMail = fresh > 0;
    run_.TotalNewCount += fresh;
    gAccounts[a].PrevMsgCount = count;
    if (modOptions::gOpt.MessageSort == 1) list_.SortMessageList(a, gSortKey);
}

void CheckRuns::CheckAccount(int16_t a) {
    using namespace modAccounts;
    using namespace modGeneral;
    if (a < 1 || a > gAccountCount) return;
    gAccounts[a].Checked = true;
    // The old rows are freed off the window's thread.
    forms::FreeElsewhere(list_.TakeMessageRows());
    RetrieveAccountMessages(a);
    gAccounts[a].Result =
        modCheck::CheckResultText(gAccounts[a].Name, gAccounts[a].Connected, gAccounts[a].MsgCount,
                                  run_.UserStop, gAccounts[a].UnreadCount);
    const QDateTime now = modCheck::gClock();
    gAccounts[a].CheckTime = FormatDate(now, "h:mm AM/PM");
    gAccounts[a].CheckedAt = now;
    gAccounts[a].Status = QStringLiteral("Checked at: ") + gAccounts[a].CheckTime;
    gAccounts[0].Status = QStringLiteral("Checked: ") + gAccounts[a].CheckTime + QStringLiteral(" on ") +
                          FormatDate(now, "mmm d/yy");
    if (modOptions::gOpt.UseInterval == 1) {
        if (gAccounts[a].Enabled == 1) modCheck::SetNextAutoCheckTime(run_, 0);
    } else {
        modGeneral::SetAutoCheckOff(run_);
    }
    // The old messages' release and the counting were work enough: the
    // loop runs before the list is filled.
    LetLoopRun();
    list_.FillMessageList(a);
    TellStoreChanged();
    forms::ReturnFreedMemory();
}

void CheckRuns::TestAccountConnection(int16_t a) {
    if (a < 1 || a > modAccounts::gAccountCount) return;
    const forms::OperationScope operation(operations_, "testing a connection");
    if (operation.Started()) TestConnection(a);
}

bool CheckRuns::RunConnectionTest(int16_t a, const std::function<void()>& afterTest) {
    forms::OperationScope operation(
        operations_, ("testing the connection of \"" + modAccounts::gAccounts[a].Name + "\"").toStdString());
    if (!operation.Started()) return false;
    ShowAutoCheckStatus();
    operation.PauseChecks();
    // For the tab animation and the status texts, until the test ends.
    const FlagScope testing(run_.TestingAccount);
    operation.EnterRetrieval(false);
    TestConnection(a);
    afterTest();
    operation.LeaveRetrieval();
    operation.ResumeChecks();
    return true;
}

void CheckRuns::TestConnection(int16_t a) {
    using namespace modGeneral;
    // A stop left over from an earlier check must not end the test.
    run_.UserStop = false;
    try {
        session_.PrepareConnection(a);
        session_.Connect();
        session_.GetAllHeaders();
        session_.DisconnectAccount();
        if (run_.Connected)
            vb::MsgBox(modCheck::TestSucceededPrompt(), vb::vbInformation,
                       gAppName + QStringLiteral(" - Test Connection Successfull"));
    } catch (...) {
        const forms::CallFailure failure = forms::CurrentFailure();
        session_.DisconnectAccount();
        session_.ShowCallFailure(a, failure, QStringLiteral("Test Connection Failure"));
    }
}
