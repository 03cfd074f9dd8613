#pragma once
// The preview window: one stored message, its header rows and its text in
// two views ("Body (Plain Text Only)" and "Raw Message"). It keeps to the
// message it shows, by its account's Id and its UID, while the main window's
// list is sorted, refilled or changes its selection behind it and while
// accounts are deleted or moved; every command acts on that message, and says
// so when the message has left the store. While a check downloads its
// account's messages anew, it acts on its own copy of the message and of its
// neighbours in the list; when its account is deleted it empties and says so.
#include <QPointer>
#include <cstdint>
#include <optional>

#include "app/common/view_slot.h"
#include "app/forms/common/checks_paused.h"
#include "app/forms/common/main_window_link.h"
#include "app/forms/preview/frm_preview_design.h"
#include "app/forms/preview/message_print.h"
#include "app/general/message_ref.h"
#include "app/general/message_store.h"
#include "platform/ui/form.h"

class frmPreview : public vb::Form, public frmPreviewDesign, private modGeneral::ShownMessageView {
public:
    // main: the main window this one works for; none for a window shown alone.
    explicit frmPreview(forms::MainWindowLink* main = nullptr);

    // Shows message (account, msg) of the store in the header rows and both
    // views; the view in front stays. Not a stored message: nothing changes.
    void ShowMessage(int16_t account, int16_t msg);
    // The message shown.
    const modGeneral::MessageRef& Shown() const { return shown_; }
    // Its account was deleted: the window is empty and says so.
    bool AccountGone() const { return accountGone_; }

    // The tool bar's commands, by key without its blanks: "Save", "Print",
    // "Delete", "Reply", "Open", "Previous", "Next", "Exit Preview".
    void tbrButtons_ButtonClick(vb::ToolButton& button);
    // Save as .eml, .msg or .txt through the common dialog.
    void SaveMessage();
    // Prints to the default printer; with none, offers a PDF file instead.
    // The print runs on while the window answers; a message too long to
    // print is refused with a box that says how many pages it would take.
    void PrintMessage();
    // A print is under way.
    bool Printing() const { return printJob_ != nullptr; }

    // 1 = "Body (Plain Text Only)", 2 = "Raw Message".
    int mTabIndex = 1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    void MessagesReplacing(int16_t account) override;
    void StoreChanged() override;

    void TabStrip_Click();
    // A copy of the shown message to act on: the store's, or while a check
    // downloads its account anew the window's own; none, after telling the
    // user, when it is gone.
    std::optional<modGeneral::StoredMessage> ShownRecord();
    void Fill(const modGeneral::StoredMessage& m);
    void StepMessage(int step);
    void DeleteMessage();
    // What a print needs, taken now: the printer (the default one, or a PDF
    // file the user names when there is none) and the print copy of m, with
    // the text of the view in front. None when the user declined.
    struct PrintSetup {
        std::unique_ptr<QPrinter> printer;
        std::unique_ptr<platform::desktop::ParagraphSource> copy;
    };
    std::optional<PrintSetup> SetupRichTextPrinting(const modGeneral::StoredMessage& m);
    void PrintEnded(forms::MessagePrint::Outcome outcome, int pages);
    void FillView(vb::RichTextBox& view, const QString& text);
    void PlaceViews();
    void EnableCommands();
    void ShowAccountGone();

    modGeneral::MessageRef shown_;
    // While a check downloads the shown account's messages anew: copies of
    // the shown message and of the list's messages before and after it.
    struct Held {
        std::optional<modGeneral::StoredMessage> previous, shown, next;
    };
    std::optional<Held> held_;
    bool accountGone_ = false;
    ViewSlot<modGeneral::ShownMessageView>::Registration storeView_;
    bool mLoading = false;
    // The client area at the last layout: the frame the desktop draws may be
    // known only after the load, so the change in size is taken inside it.
    int mLastWidth = 0;
    int mLastHeight = 0;
    ViewSlot<vb::Form>::Registration shownWindow_;
    // The main window's checks, paused from the load to the unload (or until
    // a load that failed lets the window go).
    QPointer<forms::MainWindowLink> main_;
    std::optional<forms::ChecksPaused> checksPaused_;
    std::unique_ptr<forms::MessagePrint> printJob_;
};
