// Renders one window of the workbook, as it first shows, to a PNG file:
//   snapshot WINDOW OUT.png      e.g. snapshot Form1 menu.png
// With SANSU_SNAPSHOT_RECORD=FOLDER the learning record in that folder is opened first (and
// the class server SANSU_CLASS_SERVER names, if any), so the record window shows what it holds.
#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/store/recorder.h"
#include "shell/window_registry.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: snapshot WINDOW OUT.png\n");
        return 2;
    }
    forms::startToolkit();
    store::Recorder recorder;
    const char* server = std::getenv("SANSU_CLASS_SERVER");
    classroom::ClassSync sync(recorder, server ? server : "");
    forms::Application app(forms::ClockMode::Virtual);
    recorder.attachTo(app);
    shell::registerWindows(app);
    if (const char* folder = std::getenv("SANSU_SNAPSHOT_RECORD")) {
        if (sync.configured()) app.attachClassSync(&sync);
        recorder.open(folder);
        sync.start();
        sync.flush(std::chrono::seconds(3));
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
