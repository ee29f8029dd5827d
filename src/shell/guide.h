// The guide window: what each drill practises and how the buttons work, for the child in
// hiragana, and a few lines for the parent; and a second page for ふくしゅう. Static texts, a
// close button back to the menu, a print button and a button that turns the page. It holds no
// state beyond its controls.
#pragma once

#include "platform/forms/form.h"

namespace shell {

class Form12 final : public forms::Form {
public:
    explicit Form12(forms::Application& app);

    forms::Label lblTitle{this};
    forms::Label lblIntro{this};
    forms::ControlArray<forms::Label> lblHeading{this};
    forms::ControlArray<forms::Label> lblDrillName{this};
    forms::ControlArray<forms::Label> lblDrillText{this};
    forms::ControlArray<forms::Label> lblButtonName{this};
    forms::ControlArray<forms::Label> lblButtonText{this};
    forms::Shape shpParents{this};
    forms::Label lblParents{this};
    forms::CommandButton Command3{this};
    forms::CommandButton Command6{this};
    forms::Label lblReview{this};             // the ふくしゅう page
    forms::CommandButton cmdReviewPage{this}; // "ふくしゅう", or "もどる" on its page

    bool showingReview() const { return lblReview.visible(); }

private:
    void Command3_Click();
    void Command6_Click();
    void cmdReviewPage_Click();
};

} // namespace shell
