// The Options page's values and menu colours: the page's controls from the
// live options, the colour boxes and their colour dialog, and the tool-bar
// styles the options choose for the whole window.
#include <variant>

#include "app/forms/common/menu_xp.h"
#include "app/forms/main_window/frm_main_design.h"
#include "app/forms/options_page/options_page.h"
#include "app/forms/options_page/options_page_fields.h"
#include "app/forms/pages_common/window_slots.h"
#include "app/options/menu_theme.h"
#include "app/options/option_values.h"
#include "app/options/options_edit.h"

using namespace modOptions;

void OptionsPage::PageField::Show(const QString& value) const {
    std::visit(Visitor{
                   [&](vb::CheckBox* box) { box->SetValue(value.toInt()); },
                   [&](vb::ControlArray<vb::OptionButton>* group) {
                       const int index = value.toInt();
                       if (group->Exists(index)) (*group)(index).SetValue(true);
                   },
                   [&](const NumberBox& number) { number.box->SetText(value); },
                   [&](const TimeBox& time) { (*time.times)(time.index).SetText(value); },
                   [&](const PathBox& path) { path.box->SetText(value); },
                   [&](const ColourBox& colour) { colour.box->SetBackColor(value.toUInt()); },
               },
               control);
}

void OptionsPage::WireOptionsControls() {
    // The boxes hold the pending menu colours from the start, so a save never
    // takes a box's designed colour for a chosen one.
    PaintMenuColourBoxes(LiveMenuColours());
}

void OptionsPage::ShowOptionValues() {
    // In table order: setting a control runs its handler, which may read
    // the controls set before it.
    for (const PageField& field : PageFields()) field.Show(StoredText(field.option));
}

void OptionsPage::ShowSortOrder(int16_t order) {
    if (order >= 0 && order <= 1) c_.optSortOrder(order).SetValue(true);
}

MenuColours OptionsPage::MenuColourBoxes() const {
    return {static_cast<int32_t>(c_.lbl3DTopColour.BackColor()),
            static_cast<int32_t>(c_.lbl3DMiddleColour.BackColor()),
            static_cast<int32_t>(c_.lbl3DBottomColour.BackColor())};
}

void OptionsPage::PaintMenuColourBoxes(const MenuColours& colours) {
    c_.lbl3DTopColour.SetBackColor(static_cast<vb::OleColor>(colours.top));
    c_.lbl3DMiddleColour.SetBackColor(static_cast<vb::OleColor>(colours.middle));
    c_.lbl3DBottomColour.SetBackColor(static_cast<vb::OleColor>(colours.bottom));
}

void OptionsPage::PickMenuColour() {
    host_.RunDialogWithChecksPaused([this](QWidget* owner) {
        c_.CommonDialog.Flags = vb::cdlCCRGBInit | vb::cdlCCFullOpen;
        c_.CommonDialog.Color = static_cast<vb::OleColor>(forms::gPickedColour);
        c_.CommonDialog.ShowColor(owner);
        forms::gPickedColour = static_cast<int32_t>(c_.CommonDialog.Color);
    });
}

void OptionsPage::MenuColourBox_Click(vb::Label& box, int32_t& editColour) {
    forms::gPickedColour = static_cast<int32_t>(box.BackColor());
    PickMenuColour();
    box.SetBackColor(static_cast<vb::OleColor>(forms::gPickedColour));
    editColour = forms::gPickedColour;
    CheckOptionsChanged();
}
