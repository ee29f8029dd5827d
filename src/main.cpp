// ２年生の算数: starts the toolkit and shows the splash window; the program ends when its
// last window closes.
#include "platform/forms/application.h"
#include "shell/workbook.h"

int main(int argc, char** argv) {
    forms::startToolkit(argc, argv);
    forms::Application app(forms::ClockMode::Real);
    shell::registerWindows(app);
    app.quitAfterFirstPaintIfAsked();
    app.show("frmSplash");
    return app.exec();
}
