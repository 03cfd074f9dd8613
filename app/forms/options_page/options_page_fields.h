#pragma once
// The Options page's fields, each bound to its option by the option's key:
// the option table gives the field its edit value and its bounds, the page
// its control and what the field does beyond recording its value.
#include <functional>
#include <variant>

#include "app/forms/options_page/options_page.h"
#include "app/options/option_values.h"

struct OptionsPage::PageField {
    // A number typed or stepped by the arrows beside it.
    struct NumberBox {
        vb::TextBox* box;
        vb::UpDown* arrows;
    };
    // One "hh:mm" field of a control array.
    struct TimeBox {
        vb::ControlArray<vb::TextBox>* times;
        int index;
    };
    // A path, typed or picked, and the box's change handler.
    struct PathBox {
        vb::TextBox* box;
        void (OptionsPage::*changed)(const modOptions::OptionField& option);
    };
    // A menu colour, shown as the box's colour; the colour dialog picks it.
    struct ColourBox {
        vb::Label* box;
    };
    using Control = std::variant<vb::CheckBox*, vb::ControlArray<vb::OptionButton>*, NumberBox, TimeBox,
                                 PathBox, ColourBox>;
    // One handler per kind of control, for std::visit.
    template <class... F>
    struct Visitor : F... {
        using F::operator()...;
    };

    const modOptions::OptionField& option;
    Control control;
    // Runs once the field has recorded its value (a choice's index), before
    // the change check.
    std::function<void(int index)> then;

    // The control shows the option stored as value.
    void Show(const QString& value) const;
};
