// Renders one window of the workbook, as it first shows, to a PNG file:
//   snapshot WINDOW OUT.png      e.g. snapshot Form1 menu.png
// With SANSU_SNAPSHOT_RECORD=FOLDER the learning record in that folder is opened first (and
// the class server SANSU_CLASS_SERVER names, if any), so the record window shows what it holds.
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/record/recorder.h"
#include "shell/workbook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snapshot WINDOW OUT.png\n");
        return 2;
    }
    forms::startToolkit();
    forms::Application app(forms::ClockMode::Virtual);
    shell::registerWindows(app);
    if (const char* folder = std::getenv("SANSU_SNAPSHOT_RECORD")) {
        if (const char* server = std::getenv("SANSU_CLASS_SERVER"))
            app.recorder().connectClass(server);
        app.recorder().open(folder);
        app.recorder().syncFlush(std::chrono::seconds(3));
    }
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
