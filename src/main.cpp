// ２年生の算数: starts the toolkit and shows the splash window; the program ends when its
// last window closes.
#include "platform/forms/application.h"
#include "platform/forms/print_spooler.h"
#include "platform/forms/warm_up.h"
#include "platform/record/recorder.h"
#include "shell/workbook.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    forms::startToolkit(argc, argv);
    forms::Application app(forms::ClockMode::Real);
    shell::registerWindows(app);
    // --no-record: this run keeps no learning record.
    auto mode = record::StartMode::Record;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--no-record") mode = record::StartMode::DoNotRecord;
    // The file is opened a moment after start-up, while the splash waits for its click.
    app.recorder().open(record::defaultFolder(), mode, std::chrono::milliseconds(1500));
    // A window the program names but nobody registered is a build fault: say so and stop,
    // rather than leave a menu button that silently does nothing.
    if (const auto missing = shell::unregisteredWindows(app); !missing.empty()) {
        for (const auto& name : missing)
            std::fprintf(stderr, "sansu: window %s is not registered\n", name.c_str());
        return 70;
    }
    app.quitAfterFirstPaintIfAsked();
    forms::warmUpAfterFirstPaint(); // the first drill then opens within a frame
    app.show("frmSplash");
    const int code = app.exec();
    // A sheet sent to the printer just before the end is finished first. A lookup still held
    // by a print server that never answers must not wake up inside the exit's clean-up.
    app.printer().waitIdle(std::chrono::seconds(10));
    app.recorder().flush(std::chrono::seconds(3));
    if (app.printer().lookupPending()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
