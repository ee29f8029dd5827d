#include "shell/workbook.h"

#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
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
    app.registerForm<frmSplash>("frmSplash");
    app.registerForm<Form1>("Form1");
    app.registerForm<Form12>("Form12");
    app.registerForm<drills::Form4>("Form4");
    app.registerForm<drills::Form5>("Form5");
    app.registerForm<drills::Form6>("Form6");
    app.registerForm<drills::Form7>("Form7");
    app.registerForm<drills::Form8>("Form8");
}

} // namespace shell
