// The splash window: the product's name and version over a logo, shown alone at start-up.
// A click on its frame opens the menu; a key press closes it, and with it the program.
// It holds no state of its own beyond its controls.
#pragma once

#include "platform/forms/form.h"

namespace shell {

class frmSplash final : public forms::Form {
public:
    explicit frmSplash(forms::Application& app);

    forms::Frame Frame1{this};
    forms::Image imgLogo{this};
    forms::Label lblBrand{this};
    forms::Label lblProductName{this};
    forms::Label lblVersion{this};
    forms::Label lblInstruction{this};

    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void Frame1_Click();
};

} // namespace shell
