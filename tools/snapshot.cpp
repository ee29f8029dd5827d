// Renders one window of the workbook, as it first shows, to a PNG file:
//   snapshot WINDOW OUT.png      e.g. snapshot Form1 menu.png
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "shell/workbook.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snapshot WINDOW OUT.png\n");
        return 2;
    }
    forms::startToolkit();
    forms::Application app(forms::ClockMode::Virtual);
    shell::registerWindows(app);
    forms::Form* form = app.form(argv[1]);
    if (!form) {
        std::fprintf(stderr, "snapshot: no window named %s\n", argv[1]);
        return 2;
    }
    app.show(argv[1]);
    if (!form->saveImage(argv[2])) {
        std::fprintf(stderr, "snapshot: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
