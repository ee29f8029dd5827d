// ２年生の算数: starts the toolkit and shows the splash window; the program ends when its
// last window closes.
#include "platform/classroom/class_sync.h"
#include "platform/forms/application.h"
#include "platform/forms/print_spooler.h"
#include "platform/forms/warm_up.h"
#include "platform/store/recorder.h"
#include "shell/window_registry.h"
#include "windows/windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    forms::startToolkit(argc, argv);
    // --no-record: this run keeps no learning record.
    // --class-server CONNINFO (or SANSU_CLASS_SERVER): the school's server for the class.
    auto mode = store::StartMode::Record;
    std::string classServer;
    if (const char* fromEnvironment = std::getenv("SANSU_CLASS_SERVER"))
        classServer = fromEnvironment;
    bool passwordGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--no-record") mode = store::StartMode::DoNotRecord;
        std::string_view given;
        if (arg == "--class-server" && i + 1 < argc) given = argv[++i];
        if (arg.starts_with("--class-server=")) given = arg.substr(15);
        if (given.data()) {
            classServer = given;
            passwordGiven = passwordGiven || classroom::holdsPassword(given);
        }
    }
    // Every account of the computer can read a program's command line.
    if (passwordGiven) {
        std::fprintf(stderr,
                     "sansu: a password on the command line can be read by every account of "
                     "this computer; put it into the service file (pg_service.conf) or the "
                     "password file (~/.pgpass) and give --class-server service=NAME\n");
        return 2;
    }
    // The learning record and its sync to the class server live beside the application, and
    // outlast its windows. Nothing of the class server is loaded or connected before the
    // record's file opens, a moment after start-up while the splash waits for its click.
    store::Recorder recorder;
    classroom::ClassSync sync(recorder, classServer);
    forms::Application app(forms::ClockMode::Real);
    recorder.attachTo(app);
    if (sync.configured()) app.attachClassSync(&sync);
    shell::registerWindows(app);
    recorder.open(store::defaultFolder(), mode, std::chrono::milliseconds(1500));
    sync.start();
    // A window the program names but nobody registered is a build fault: say so and stop,
    // rather than leave a menu button that silently does nothing.
    if (const auto missing = shell::unregisteredWindows(app); !missing.empty()) {
        for (const auto& name : missing)
            std::fprintf(stderr, "sansu: window %s is not registered\n", name.c_str());
        return 70;
    }
    app.quitAfterFirstPaintIfAsked();
    forms::warmUpAfterFirstPaint(); // the first drill then opens within a frame
    app.show(windows::Splash);
    const int code = app.exec();
    // A sheet sent to the printer just before the end is finished first. A lookup still held
    // by a print server that never answers must not wake up inside the exit's clean-up.
    app.printer().waitIdle(std::chrono::seconds(10));
    recorder.flush(std::chrono::seconds(3));
    // A class server that stops answering mid-batch does not hold the end: the batch is sent
    // again next time, and stored once.
    const bool syncEnded = sync.stop(std::chrono::seconds(2));
    if (app.printer().lookupPending() || !syncEnded) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
