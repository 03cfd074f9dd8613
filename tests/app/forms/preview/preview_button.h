#pragma once
// The preview's tool-bar buttons by their keys, as a user finds them.
#include <string>

#include "app/forms/preview/frm_preview.h"

namespace test_preview {

inline vb::ToolButton& Button(frmPreview& form, const char* key) {
    namespace bars = frmPreviewElements::tbrButtons;
    return form.tbrButtons(std::string(key) == "Exit Preview" ? bars::kExit : bars::kMessage)
        .Buttons(QString::fromLatin1(key));
}

inline void Click(frmPreview& form, const char* key) { Button(form, key).QtButton().click(); }

}  // namespace test_preview
