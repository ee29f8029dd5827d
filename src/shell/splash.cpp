#include "shell/splash.h"

#include "windows/windows.h"

#include "platform/forms/application.h"
#include "platform/value/value.h"

namespace shell {

using namespace forms;

frmSplash::frmSplash(Application& app) : Form(app, std::string(windows::Splash)) {
    window({.Caption = "",
            .ClientWidth = 7380,
            .ClientHeight = 4245,
            .TitleBar = false,
            .ShowInTaskbar = false,
            .StartUp = Placement::CenterScreen,
            .KeyPreview = true});
    Frame1.layout({.Caption = "", .At = {150, 60, 7080, 4050}});
    // Inside the frame, in the frame's twips. The labels and the logo take their own clicks
    // (and do nothing with them), so only the frame's free area opens the menu.
    imgLogo.layout({.Picture = "splash_logo",
                    .At = {360, 795, 1815, 2385},
                    .Description = "ロゴ",
                    .In = &Frame1});
    lblBrand.layout({.Caption = "Ｈｏｋｔａ",
                     .At = {2355, 705, 0, 0},
                     .Font = Gothic(18, Bold),
                     .AutoSize = true,
                     .In = &Frame1});
    lblProductName.layout({.Caption = "",
                           .At = {2520, 1140, 0, 0},
                           .Font = Gothic(32.25, Bold),
                           .AutoSize = true,
                           .In = &Frame1});
    lblVersion.layout({.Caption = "",
                       .At = {5625, 2700, 0, 0},
                       .Font = Gothic(12, Bold),
                       .Alignment = Align::Right,
                       .AutoSize = true,
                       .In = &Frame1});
    lblInstruction.layout({.Caption = "画面をクリックすると  つぎにすすみます   ",
                           .At = {120, 240, 6855, 255},
                           .ForeColor = 0x000000FF,
                           .Alignment = Align::Right,
                           .In = &Frame1});

    Frame1.Click = [this] { Frame1_Click(); };
}

void frmSplash::Form_Load() {
    const Version& v = app().version();
    lblVersion.setCaption("ﾊﾞｰｼﾞｮﾝ " + value::Str(value::Integer(v.Major)) + "." +
                          value::Str(value::Integer(v.Minor)) + "." +
                          value::Str(value::Integer(v.Revision)));
    lblProductName.setCaption(app().title());
    // Right-aligned and sized to its text, the version grows to the left rather than past
    // the right margin of the frame's texts, where the instruction line ends.
    constexpr double TextRight = 120 + 6855;
    if (lblVersion.left() + lblVersion.width() > TextRight)
        lblVersion.setLeft(TextRight - lblVersion.width());
}

void frmSplash::Form_KeyPress(int& /*KeyAscii*/) {
    // No other window is open yet, so this ends the program.
    Unload();
}

void frmSplash::Frame1_Click() {
    Show(windows::Menu);
    Unload();
}

} // namespace shell
