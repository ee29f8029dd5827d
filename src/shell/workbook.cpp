#include "shell/workbook.h"

#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "shell/guide.h"
#include "shell/menu.h"
#include "shell/splash.h"

namespace shell {

void registerWindows(forms::Application& app) {
    (void)app;
    app.registerForm("frmSplash",
                     [](forms::Application& a) { return std::make_unique<frmSplash>(a); });
    app.registerForm("Form1", [](forms::Application& a) { return std::make_unique<Form1>(a); });
    app.registerForm("Form12", [](forms::Application& a) { return std::make_unique<Form12>(a); });
    app.registerForm("Form4",
                     [](forms::Application& a) { return std::make_unique<drills::Form4>(a); });
    app.registerForm("Form5",
                     [](forms::Application& a) { return std::make_unique<drills::Form5>(a); });
    app.registerForm("Form6",
                     [](forms::Application& a) { return std::make_unique<drills::Form6>(a); });
}

} // namespace shell
