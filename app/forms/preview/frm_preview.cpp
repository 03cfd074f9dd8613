#include "app/forms/preview/frm_preview.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "app/accounts/account_table.h"
#include "app/forms/common/child_tool_bar_style.h"
#include "app/forms/common/child_windows.h"
#include "app/forms/common/pictures.h"
#include "app/forms/preview/message_commands.h"
#include "app/forms/preview/print_copy.h"
#include "app/forms/server_session/attachment_names.h"
#include "app/general/check_status.h"
#include "app/general/message_file.h"
#include "app/general/message_store.h"
#include "app/options/option_values.h"
#include "platform/desktop/text_printer.h"
#include "platform/ui/common_dialog.h"
#include "platform/ui/design_font.h"
#include "platform/ui/forms.h"
#include "platform/ui/msg_box.h"
#include "platform/ui/twips.h"

using namespace frmPreviewElements;  // tbrButtons(tbrButtons::kExit)

namespace {

// The smallest outer size, in twips, at which every control still fits.
constexpr int kMinWidth = 5600;
constexpr int kMinHeight = 4000;
constexpr qsizetype kMaxShownChars = 1'000'000;
const QString kNotShown =
    QStringLiteral("\r\n[The rest of this message is not shown here: Save or Open gives the whole message.]");
// Printed pages: the margins count from the edge of the paper.
constexpr platform::desktop::PageMargins kPrintMargins{720, 720, 720, 720};

QString Title(const char* what) { return modGeneral::gAppName + QString::fromLatin1(what); }

// The preview's main tool bar is raised only for "Upper" and "All" when
// "ButtonStyle" asks for raised buttons; other style values keep its design.
int MainToolBarStyle(int buttonStyle, int applyStyle, int designed) {
    if (buttonStyle != 1) return vb::tbrFlat;
    if (applyStyle < 0 || applyStyle > 3) return designed;
    return applyStyle == 1 || applyStyle == 3 ? vb::tbrStandard : vb::tbrFlat;
}

}  // namespace

frmPreview::frmPreview(forms::MainWindowLink* main) : frmPreviewDesign(this), main_(main) {
    forms::FillImageList(imlPreview, forms::PictureSet::Preview);
    tbrButtons(tbrButtons::kMessage).SetImageList(&imlPreview);
    tbrButtons(tbrButtons::kExit).SetImageList(&imlPreview);
    imgEnvelope.SetPicture(forms::Picture(QStringLiteral("Envelope"), vb::TwipsToPixelsY(315)));
    tbrButtons.Wire(&vb::ToolBar::ButtonClick,
                    [this](int, vb::ToolButton& button) { tbrButtons_ButtonClick(button); });
    TabStrip.Click = [this] { TabStrip_Click(); };
    // Each caption stands level with the text of its box.
    for (vb::Label* label : {&lblPrvFrom, &lblPrvTo, &lblPrvDate, &lblPrvSubject, &lblPrvAttach})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void frmPreview::Form_Load() {
    using namespace modGeneral;
    shownWindow_ = forms::gPreviewWindow.Register(*this);
    storeView_ = modGeneral::gShownMessageView.Register(*this);
    checksPaused_.emplace(main_.data(), forms::PausedChecks::Automatic);
    mLoading = true;
    SetCaption(gAppName + QStringLiteral(" - Preview  "));

    vb::ToolBar& main = tbrButtons(tbrButtons::kMessage);
    vb::ToolBar& exit = tbrButtons(tbrButtons::kExit);
    main.SetStyle(MainToolBarStyle(modOptions::gOpt.ButtonStyle, modOptions::gOpt.ApplyStyle, main.Style()));
    exit.SetStyle(
        forms::ChildToolBarStyle(modOptions::gOpt.ButtonStyle, modOptions::gOpt.ApplyStyle, exit.Style()));
    main.Move(main.Left(), main.Style() == vb::tbrFlat ? 138 : 120, main.ButtonWidth() * main.ButtonCount(),
              main.ButtonHeight());
    exit.Move(exit.Left(), exit.Top(), exit.ButtonWidth(), exit.ButtonHeight());
    fraButtons.SetHeight(static_cast<int>(std::lround(1.7 * main.Height())));

    // The header rows one under the other below the tool bar, the tab strip
    // under them, the window around it all.
    int top = fraButtons.Height();
    const std::pair<vb::Label*, vb::TextBox*> rows[] = {{&lblPrvFrom, &txtPrvFrom},
                                                        {&lblPrvTo, &txtPrvTo},
                                                        {&lblPrvDate, &txtPrvDate},
                                                        {&lblPrvSubject, &txtPrvSubject},
                                                        {&lblPrvAttach, &txtPrvAttach}};
    for (auto [label, box] : rows) {
        label->SetTop(top);
        box->SetTop(top);
        top += label->Height();
    }
    imgEnvelope.SetTop(lblPrvFrom.Top());
    TabStrip.SetTop(top + 36);
    SetClientSize(ScaleWidth(), TabStrip.Top() + TabStrip.Height() + 60);
    Move((vb::ScreenWidth() - Width()) / 2, (vb::ScreenHeight() - Height()) / 2);
    const int frameW = Width() - ScaleWidth();
    const int frameH = Height() - ScaleHeight();
    setMinimumSize(vb::TwipsToPixelsX(kMinWidth - frameW), vb::TwipsToPixelsY(kMinHeight - frameH));
    mLastWidth = ScaleWidth();
    mLastHeight = ScaleHeight();

    // The Exit button in the tab row, at its right end.
    const int tabRow = TabStrip.TabHeight(1);
    exit.Move(TabStrip.Left() + TabStrip.Width() - exit.Width() - 100,
              TabStrip.Top() + TabStrip.Height() - tabRow + std::max(0, (tabRow - exit.Height()) / 2));
    PlaceViews();

    ShowMessage(modAccounts::gCurrentAccount, gCurrentMsg);
    mTabIndex = 1;
    rtbBody.ZOrder(0);
    exit.ZOrder(0);
    mLoading = false;
}

void frmPreview::PlaceViews() {
    const int height = TabStrip.Height() - TabStrip.TabHeight(1);
    for (vb::RichTextBox* view : {&rtbBody, &rtbRawMsg})
        view->Move(TabStrip.Left(), TabStrip.Top(), TabStrip.Width(), height);
}

void frmPreview::Form_Activate() {
    // The pop-up and the rule report keep the focus they asked for.
    if (forms::MessageShown() || forms::RuleReportShown()) return;
    (mTabIndex == 2 ? rtbRawMsg : rtbBody).setFocus();
}

void frmPreview::Form_Resize() {
    if (mLoading || WindowState() == vb::vbMinimized) return;
    const int dW = ScaleWidth() - mLastWidth;
    const int dH = ScaleHeight() - mLastHeight;
    for (vb::ControlBase* c :
         std::initializer_list<vb::ControlBase*>{&fraButtons, &tbrButtons(tbrButtons::kMessage), &txtPrvFrom,
                                                 &txtPrvTo, &txtPrvDate, &txtPrvSubject, &txtPrvAttach})
        c->SetWidth(c->Width() + dW);
    for (vb::ControlBase* c : std::initializer_list<vb::ControlBase*>{&TabStrip, &rtbBody, &rtbRawMsg})
        c->Move(c->Left(), c->Top(), c->Width() + dW, c->Height() + dH);
    imgEnvelope.SetLeft(imgEnvelope.Left() + dW);
    tbrButtons(tbrButtons::kExit)
        .Move(tbrButtons(tbrButtons::kExit).Left() + dW, tbrButtons(tbrButtons::kExit).Top() + dH);
    mLastWidth = ScaleWidth();
    mLastHeight = ScaleHeight();
}

void frmPreview::Form_Unload(int& Cancel) {
    (void)Cancel;
    // A print not ended goes with the window.
    printJob_.reset();
    forms::DeleteTemporaryMessageFiles();
    storeView_.Reset();
    shownWindow_.Reset();
    checksPaused_.reset();
}

void frmPreview::ShowMessage(int16_t account, int16_t msg) {
    using namespace modGeneral;
    if (!IsStoredMessage(account, msg)) return;
    shown_ = RefOf(account, msg);
    held_.reset();
    accountGone_ = false;
    Fill(Msg(account, msg));
    EnableCommands();
    if (main_) main_->FollowShownMessage(account, msg);
}

void frmPreview::Fill(const modGeneral::StoredMessage& m) {
    using namespace modGeneral;
    txtPrvTo.SetText(m.To);
    txtPrvFrom.SetText(m.From);
    txtPrvDate.SetText(DateText(m));
    txtPrvSubject.SetText(m.Subject);
    // The check read the names; a message stored without them is read here.
    const QStringList names =
        m.AttachNames ? *m.AttachNames : forms::AttachmentNames(MessageBytes(m).value_or(QByteArray()));
    txtPrvAttach.SetText(names.join(QStringLiteral(", ")));
    FillView(rtbBody, PlainTextOf(m));
    // Only what the view can show is made into text.
    FillView(rtbRawMsg, RawMessageText(m, kMaxShownChars + 1));
}

void frmPreview::MessagesReplacing(int16_t account) {
    using namespace modGeneral;
    const int16_t msg = Locate(shown_);
    if (msg == 0 || shown_.account != account) return;
    Held held;
    held.shown = Msg(account, msg);
    if (msg > 1) held.previous = Msg(account, static_cast<int16_t>(msg - 1));
    if (msg < modAccounts::gAccounts[account].MsgCount)
        held.next = Msg(account, static_cast<int16_t>(msg + 1));
    held_ = std::move(held);
}

void frmPreview::StoreChanged() {
    // The download is over: the account's new list is the one to follow.
    held_.reset();
    modGeneral::Locate(shown_);
    if (!accountGone_ && shown_.accountId != 0 && shown_.account == 0) return ShowAccountGone();
    EnableCommands();
}

void frmPreview::ShowAccountGone() {
    accountGone_ = true;
    for (vb::TextBox* box : {&txtPrvFrom, &txtPrvTo, &txtPrvDate, &txtPrvSubject, &txtPrvAttach})
        box->SetText(QString());
    const QString says = QStringLiteral(
        "The account of this message has been deleted: the message is no longer in the message list.");
    FillView(rtbBody, says);
    FillView(rtbRawMsg, says);
    EnableCommands();
}

void frmPreview::FillView(vb::RichTextBox& view, const QString& text) {
    // One font for the whole view, plain text without any formatting of its
    // own: markup in a message is shown as the text it is.
    view.Document().setDefaultFont(vb::DesignFont());
    // A view lays out every line it holds: a huge message shows its start,
    // cut at a line's end, and Save and Open keep it whole.
    if (text.size() <= kMaxShownChars) {
        view.SetText(text);
    } else {
        const qsizetype cut = text.lastIndexOf(QLatin1Char('\n'), kMaxShownChars);
        view.SetText(text.left(cut > 0 ? cut + 1 : kMaxShownChars) + kNotShown);
    }
    view.SetSelStart(0);
}

void frmPreview::EnableCommands() {
    vb::ToolBar& bar = tbrButtons(tbrButtons::kMessage);
    // Nothing is left to act on once the account is gone.
    for (const char* key : {"Save", "Print", "Delete", "Reply", "Open"})
        bar.Buttons(QString::fromLatin1(key)).SetEnabled(!accountGone_);
    // One print at a time.
    if (printJob_) bar.Buttons(QStringLiteral("Print")).SetEnabled(false);
    const int16_t msg = modGeneral::Locate(shown_);
    bool previous = msg > 1;
    bool next = msg != 0 && msg < modAccounts::gAccounts[shown_.account].MsgCount;
    if (msg == 0 && held_) {
        previous = held_->previous.has_value();
        next = held_->next.has_value();
    }
    bar.Buttons(QStringLiteral("Previous")).SetEnabled(!accountGone_ && previous);
    bar.Buttons(QStringLiteral("Next")).SetEnabled(!accountGone_ && next);
}

void frmPreview::TabStrip_Click() {
    const int index = TabStrip.SelectedItem();
    if (index != 1 && index != 2) return;
    mTabIndex = index;
    vb::RichTextBox& view = index == 1 ? rtbBody : rtbRawMsg;
    view.ZOrder(0);
    tbrButtons(tbrButtons::kExit).ZOrder(0);
    view.setFocus();
}

void frmPreview::tbrButtons_ButtonClick(vb::ToolButton& button) {
    const QString key = button.Key().trimmed();
    if (key == QLatin1String("Exit Preview")) {
        Unload();
        return;
    }
    if (key == QLatin1String("Save")) return SaveMessage();
    if (key == QLatin1String("Print")) return PrintMessage();
    if (key == QLatin1String("Delete")) return DeleteMessage();
    if (key == QLatin1String("Previous")) return StepMessage(-1);
    if (key == QLatin1String("Next")) return StepMessage(1);
    const bool reply = key == QLatin1String("Reply");
    if (!reply && key != QLatin1String("Open")) return;
    const std::optional<modGeneral::StoredMessage> m = ShownRecord();
    if (!m) return;
    if (reply)
        forms::ReplyToMessage(*m);
    else
        forms::OpenInMailClient(*m);
}

std::optional<modGeneral::StoredMessage> frmPreview::ShownRecord() {
    const int16_t msg = modGeneral::Locate(shown_);
    if (msg != 0) return modGeneral::Msg(shown_.account, msg);
    if (held_ && held_->shown) return held_->shown;
    vb::MsgBox(accountGone_ ? QStringLiteral("The account of this message has been deleted:\r\n"
                                             "the message is no longer in the message list.")
                            : QStringLiteral("This message is no longer in the message list:\r\n"
                                             "a check or a deletion on the server has removed it."),
               vb::vbInformation, Title(" - Preview"));
    EnableCommands();
    return std::nullopt;
}

void frmPreview::StepMessage(int step) {
    const int16_t msg = modGeneral::Locate(shown_);
    if (msg != 0) return ShowMessage(shown_.account, static_cast<int16_t>(msg + step));
    // While the list is downloaded anew, one step to the neighbour it had.
    if (!held_ || !held_->shown || !(step < 0 ? held_->previous : held_->next)) {
        ShownRecord();  // says why nothing happens
        return;
    }
    Held held;
    (step < 0 ? held.next : held.previous) = std::move(held_->shown);
    held.shown = std::move(step < 0 ? held_->previous : held_->next);
    held_ = std::move(held);
    const modGeneral::StoredMessage& m = *held_->shown;
    shown_.slot = static_cast<int16_t>(std::max(0, shown_.slot + step));
    shown_.uid = m.Uid;
    shown_.from = m.From;
    shown_.subject = m.Subject;
    shown_.date = m.Date;
    Fill(m);
    EnableCommands();
}

void frmPreview::SaveMessage() {
    const std::optional<modGeneral::StoredMessage> m = ShownRecord();
    if (!m) return;
    vb::CommonDialog dialog;
    dialog.InitDir = QDir::homePath();
    dialog.Filter =
        QStringLiteral("Internet Message (*.eml)|*.eml|Email Message (*.msg)|*.msg|Text File (*.txt)|*.txt|");
    dialog.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNHideReadOnly | vb::cdlOFNLongNames;
    dialog.FileName = modGeneral::SaveFileName(m->Subject);
    if (!dialog.ShowSave(this)) return;
    if (!modGeneral::WriteTextFile(dialog.FileName, *m))
        vb::MsgBox(QStringLiteral("The message could not be saved as\r\n") +
                       QDir::toNativeSeparators(dialog.FileName),
                   vb::vbExclamation, Title(" - Save Failed"));
}

void frmPreview::PrintMessage() {
    if (printJob_) return;
    const std::optional<modGeneral::StoredMessage> m = ShownRecord();
    if (!m) return;
    std::optional<PrintSetup> setup = SetupRichTextPrinting(*m);
    if (!setup) return;
    printJob_ = std::make_unique<forms::MessagePrint>(
        *this, std::move(setup->printer), std::move(setup->copy), vb::DesignFont(10), kPrintMargins,
        Title(" - Print"),
        [this](forms::MessagePrint::Outcome outcome, int pages) { PrintEnded(outcome, pages); });
    EnableCommands();
}

std::optional<frmPreview::PrintSetup> frmPreview::SetupRichTextPrinting(const modGeneral::StoredMessage& m) {
    std::unique_ptr<QPrinter> printer = platform::desktop::DefaultPrinter();
    if (!printer) {
        if (vb::MsgBox(QStringLiteral("No printer is set up on this computer.\r\n\r\n"
                                      "Save the printed pages as a PDF file instead?"),
                       vb::vbYesNo | vb::vbQuestion, Title(" - Print")) != vb::vbYes)
            return std::nullopt;
        vb::CommonDialog dialog;
        dialog.InitDir = QDir::homePath();
        dialog.Filter = QStringLiteral("PDF File (*.pdf)|*.pdf|");
        dialog.Flags = vb::cdlOFNOverwritePrompt | vb::cdlOFNHideReadOnly | vb::cdlOFNLongNames;
        dialog.FileName = modGeneral::SaveFileName(txtPrvSubject.Text());
        if (!dialog.ShowSave(this)) return std::nullopt;
        printer = platform::desktop::PdfPrinter(dialog.FileName);
    }
    return PrintSetup{std::move(printer), std::make_unique<forms::PrintCopy>(m, mTabIndex == 2)};
}

void frmPreview::PrintEnded(forms::MessagePrint::Outcome outcome, int pages) {
    // This runs from the print itself: it goes once control is back in the
    // loop, whatever happens to the window meanwhile (a box below waits).
    printJob_.release()->deleteLater();
    EnableCommands();
    using Outcome = forms::MessagePrint::Outcome;
    if (outcome == Outcome::TooLong)
        vb::MsgBox(forms::MessagePrint::TooLongPrompt(pages), vb::vbExclamation, Title(" - Print"));
    if (outcome == Outcome::Failed)
        vb::MsgBox(QStringLiteral("The message could not be printed."), vb::vbExclamation,
                   Title(" - Print Failed"));
}

void frmPreview::DeleteMessage() {
    // Exactly the message shown goes, by its UID, whatever the list selects.
    if (!main_ || !ShownRecord()) return;
    if (main_->DeletionRefusedWhileBusy() || modGeneral::Locate(shown_) == 0) return;
    const modGeneral::MessageRef shown = shown_;
    Hide();
    main_->DeleteOneMessage(shown.account, shown.uid);
    Unload();
}
