#include "shell/workbook.h"

#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace shell {

void registerWindows(forms::Application& app) {
    (void)app;
    app.registerForm("Form4",
                     [](forms::Application& a) { return std::make_unique<drills::Form4>(a); });
    app.registerForm("Form5",
                     [](forms::Application& a) { return std::make_unique<drills::Form5>(a); });
    app.registerForm("Form6",
                     [](forms::Application& a) { return std::make_unique<drills::Form6>(a); });
}

} // namespace shell
