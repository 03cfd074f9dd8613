// The Options page's field handlers: each records its field into the
// pending option value, keeps related fields consistent and runs the change
// check, which enables Save and Cancel while anything differs.
#include <QRegularExpression>
#include <string_view>
#include <variant>
#include <vector>

#include "app/forms/main_window/frm_main_design.h"
#include "app/forms/options_page/options_page.h"
#include "app/forms/options_page/options_page_fields.h"
#include "app/forms/pages_common/command_keys.h"
#include "app/forms/pages_common/window_slots.h"
#include "app/general/check_status.h"
#include "app/options/menu_theme.h"
#include "app/options/option_values.h"
#include "app/options/options_edit.h"

using namespace frmMainElements;  // tbrClient(tbrClient::kAccount)

using namespace modOptions;

namespace {

// Corrects box's text towards a whole number in min..max: only digits are
// kept, an empty field shows emptyText, a value above max shows max, one
// below min shows min. Writing the text runs the box's change handler again,
// so false is returned when the text was rewritten and that run has
// recorded it.
bool NumberInRange(vb::TextBox& box, const QString& emptyText, int min, int max) {
    QString text = box.Text();
    text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (text.isEmpty()) text = emptyText;
    const int value = text.toInt();
    if (value > max)
        text = QString::number(max);
    else if (value < min)
        text = QString::number(min);
    if (text == box.Text()) return true;
    box.SetText(text);
    return false;
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The edit value of option.
template <typename T>
T& EditOf(const OptionField& option) {
    return *std::get<T*>(option.in(gEditOpt));
}

}  // namespace

std::vector<OptionsPage::PageField> OptionsPage::PageFields() {
    using Number = PageField::NumberBox;
    using Time = PageField::TimeBox;
    using Path = PageField::PathBox;
    using Colour = PageField::ColourBox;
    struct Binding {
        const char* key;
        PageField::Control control;
        std::function<void(int)> then = {};
    };
    const Binding bindings[] = {
        {"RunStartUp", &c_.chkRunStartUp},
        {"EmailCheckStartUp", &c_.chkEmailCheckStartUp},
        {"StartUpDelay", Number{&c_.txtStartUpDelay, &c_.updStartUpDelay}},
        {"MinimizeStartUp", &c_.chkMinimizeStartUp},
        {"UseInterval", &c_.chkUseInterval},
        {"NoCheck", &c_.chkNoCheck},
        {"NoCheckTimeBegin", Time{&c_.txtNoCheckTime, 0}},
        {"NoCheckTimeEnd", Time{&c_.txtNoCheckTime, 1}},
        {"ShowEmailMsgBox", &c_.chkShowEmailMsgBox},
        {"MsgBoxTime", Number{&c_.txtMsgBoxTime, &c_.updMsgBoxTime}},
        {"ShowEmail", &c_.optShowEmail},
        {"Hours", Number{&c_.txtHours, &c_.updHours}, [this](int) { KeepIntervalInRange(); }},
        {"Minutes", Number{&c_.txtMinutes, &c_.updMinutes}},
        {"DefaultClient", Path{&c_.txtDefaultClient, &OptionsPage::txtDefaultClient_Change}},
        {"DefaultSound", Path{&c_.txtDefaultSound, &OptionsPage::txtDefaultSound_Change}},
        {"RunSize", &c_.optRunSize},
        {"PlaySound", &c_.chkPlaySound},
        {"DTheme", &c_.opt3DTheme, [this](int) { ShowThemeColours(); }},
        {"TopColour", Colour{&c_.lbl3DTopColour}},
        {"MiddleColour", Colour{&c_.lbl3DMiddleColour}},
        {"BottomColour", Colour{&c_.lbl3DBottomColour}},
        {"ShowNewOnly", &c_.chkShowNewOnly},
        {"RestoreColWidth", &c_.chkRestoreColWidth},
        {"ButtonStyle", &c_.chkButtonStyle, [this](int) { ShowButtonStyle(); }},
        {"ApplyStyle", &c_.optApplyStyle},
        {"FromToolTips", &c_.chkFromToolTips},
        {"ToToolTips", &c_.chkToToolTips},
        {"SubjectToolTips", &c_.chkSubjectToolTips},
        {"MessageSort", &c_.chkMessageSort},
        {"SortColumn", &c_.optSortColumn},
        {"SortOrder", &c_.optSortOrder, [this](int index) { ShowSortOrderPicture(index); }},
        {"CloseButton", &c_.chkCloseButton},
        {"QuickCheck", &c_.chkQuickCheck},
        {"DeleteConfirmation", &c_.chkDeleteConfirmation},
        {"SuppressConnectErrors", &c_.chkSuppressConnectErrors},
        {"SuppressRetrieveErrors", &c_.chkSuppressRetrieveErrors},
        {"ConnectTimeOut", Number{&c_.txtConnectTimeOut, &c_.updConnectTimeOut}},
    };
    std::vector<PageField> fields;
    for (const OptionField& option : OptionFields())
        for (const Binding& b : bindings)
            if (std::string_view(b.key) == option.key) fields.push_back({option, b.control, b.then});
    return fields;
}

void OptionsPage::WireOptionFields() {
    WirePageCommands();
    for (const PageField& field : PageFields()) WireField(field);
    c_.txtNoCheckTime.Wire(&vb::TextBox::Click, [this](int i) { txtNoCheckTime_Click(i); });
    c_.updNoCheck.Wire(&vb::UpDown::Change, [this](int k) { updNoCheck_Change(k); });
}

void OptionsPage::WirePageCommands() {
    c_.TreeView.Click = [this] { TreeView_Click(); };
    commands_.Add(u"tbrButtons", forms::bar::kOptionsHelp, u"Help", [this](int16_t) { ShowOptionsHelp(); });
    // The page's own Save and Cancel: the edits become the live options, or
    // the page shows the live ones again.
    commands_.Add(u"tbrButtons", forms::bar::kSaveOptions, u"SaveOptions",
                  [](int16_t) { modOptions::SaveOptions(); });
    commands_.Add(u"tbrButtons", forms::bar::kCancelOptions, u"Cancel", [this](int16_t) {
        modOptions::DisplayOptions();
        c_.TreeView.SetFocus();
    });
}

void OptionsPage::WireField(const PageField& field) {
    const OptionField& option = field.option;
    const std::function<void(int)> then = field.then ? field.then : [](int) {};
    std::visit(
        PageField::Visitor{
            [&](vb::CheckBox* box) {
                box->Click = [box, &edit = EditOf<int16_t>(option), then] {
                    edit = static_cast<int16_t>(box->Value());
                    then(0);
                    CheckOptionsChanged();
                };
            },
            [&](vb::ControlArray<vb::OptionButton>* group) {
                group->Wire(&vb::OptionButton::Click, [&edit = EditOf<int16_t>(option), then](int index) {
                    edit = static_cast<int16_t>(index);
                    then(index);
                    CheckOptionsChanged();
                });
            },
            [&](const PageField::NumberBox& number) {
                // Set before the field's handler: the arrows write their
                // value into the field when the range moves it.
                number.arrows->SetMin(option.min);
                number.arrows->SetMax(option.max);
                vb::TextBox* box = number.box;
                box->Change = [box, &option, &edit = EditOf<int16_t>(option), then] {
                    const auto [min, max] = ValueRange(option, gEditOpt);
                    if (!NumberInRange(*box, QString::number(min), min, max)) return;
                    edit = static_cast<int16_t>(box->Text().toInt());
                    then(0);
                    CheckOptionsChanged();
                };
            },
            [&](const PageField::TimeBox& time) {
                (*time.times)(time.index).Change = [this, &option, i = time.index] {
                    txtNoCheckTime_Change(option, i);
                };
            },
            [&](const PageField::PathBox& path) {
                path.box->Change = [this, &option, changed = path.changed] { (this->*changed)(option); };
            },
            [&](const PageField::ColourBox& colour) {
                vb::Label* box = colour.box;
                box->Click = [this, box, &edit = EditOf<int32_t>(option)] {
                    MenuColourBox_Click(*box, edit);
                };
            },
        },
        field.control);
}

void OptionsPage::ShowButtonStyle() {
    const bool raised = gEditOpt.ButtonStyle == 1;
    // The example bar shows the style the box chooses.
    c_.tbrOptMisc(tbrOptMisc::kExample).SetStyle(raised ? 0 : 1);
    EnableApplyStyle(raised);
}

void OptionsPage::ShowThemeColours() {
    const bool user = c_.opt3DTheme(6).Value();
    for (vb::Label* box : {&c_.lbl3DTopColour, &c_.lbl3DMiddleColour, &c_.lbl3DBottomColour})
        box->SetEnabled(user);
    c_.lblMenuColours(6).SetVisible(user);
    SetPresetMenuColours();
}

void OptionsPage::ShowSortOrderPicture(int index) {
    c_.imgSort.SetPicture(index + 1 <= c_.imlSortOrder.Count() ? c_.imlSortOrder.Picture(index + 1)
                                                               : QPixmap());
}

void OptionsPage::KeepIntervalInRange() {
    // Hours 0 need at least a minute, hours 12 allow none.
    const auto [min, max] = IntervalMinutesRange(gEditOpt.Hours);
    c_.updMinutes.SetMin(min);
    c_.updMinutes.SetMax(max);
    if (c_.txtMinutes.Text().toInt() < min)
        c_.txtMinutes.SetText(QString::number(min));
    else if (min == max && c_.txtMinutes.Text() != QString::number(max))
        c_.txtMinutes.SetText(QString::number(max));
}

void OptionsPage::txtNoCheckTime_Change(const OptionField& option, int i) {
    const QString text = c_.txtNoCheckTime(i).Text().trimmed();
    if (Accepts(option, text)) EditOf<QString>(option) = text;
    CheckOptionsChanged();
}

void OptionsPage::txtNoCheckTime_Click(int i) {
    vb::TextBox& field = c_.txtNoCheckTime(i);
    const bool hours = field.SelStart() < 3;
    field.SetSelStart(hours ? 0 : 3);
    field.SetSelLength(2);
    vb::UpDown& shown = c_.updNoCheck(hours ? i : i + 2);
    c_.updNoCheck(i).SetVisible(hours);
    c_.updNoCheck(i + 2).SetVisible(!hours);
    // The arrows step from what the field shows, not from a value left over
    // from before the field was typed in or the page was cancelled.
    const QString time =
        IsTimeOfDay(field.Text().trimmed()) ? field.Text().trimmed() : gEditOpt.NoCheckTime[i];
    const int value = time.mid(hours ? 0 : 3, 2).toInt();
    if (value >= shown.Min() && value <= shown.Max() && value != shown.Value()) {
        syncingNoCheck_ = true;
        shown.SetValue(value);
        syncingNoCheck_ = false;
    }
}

void OptionsPage::updNoCheck_Change(int k) {
    if (modGeneral::gLoading || syncingNoCheck_) return;
    const int i = k % 2;
    vb::TextBox& field = c_.txtNoCheckTime(i);
    field.SetFocus();
    const QString text = field.Text().trimmed();
    const QString time = IsTimeOfDay(text) ? text : gEditOpt.NoCheckTime[i];
    const bool hours = k < 2;
    const QString value = TwoDigits(c_.updNoCheck(k).Value());
    field.SetText(hours ? value + QStringLiteral(":") + time.mid(3, 2)
                        : time.left(2) + QStringLiteral(":") + value);
    field.SetSelStart(hours ? 0 : 3);
    field.SetSelLength(2);
}

// The mail-client button and the tray entry keep showing the saved default,
// the one they start, until the new path is saved.
void OptionsPage::txtDefaultClient_Change(const OptionField& option) {
    EditOf<QString>(option) = c_.txtDefaultClient.Text();
    CheckOptionsChanged();
}

void OptionsPage::txtDefaultSound_Change(const OptionField& option) {
    EditOf<QString>(option) = c_.txtDefaultSound.Text();
    CheckOptionsChanged();
}
