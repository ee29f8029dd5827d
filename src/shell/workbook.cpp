/*
 * Registers a factory for each window that has been built, under its catalogue name, and checks at
 * start-up that these registrations and the catalogue agree. The expected names are the
 * catalogue's names minus the drills listed as unbuilt. The check reports two kinds of entry:
 * expected names the application reports as unregistered, and unbuilt names that do have a
 * factory.
 */
#include "shell/workbook.h"

#include "drills/multiplication/doubling.h"
#include "drills/multiplication/figure_drill.h"
#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "record/record_window.h"
#include "shell/guide.h"
#include "shell/menu.h"
#include "shell/splash.h"
#include "shell/window_names.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace shell {

namespace {
// Drills whose windows are not built yet: their menu entries open nothing.
constexpr std::array<std::string_view, 5> NotBuiltYet{windows::TimesTable, windows::HundredCells,
                                                      windows::HundredTimesTable, windows::Clock,
                                                      windows::WordProblems};
} // namespace

// Nine windows get a factory here, each keyed by its catalogue name turned into a std::string.
// None of the five names in NotBuiltYet is among them.
void registerWindows(forms::Application& app) {
    using namespace windows;
    app.registerForm<frmSplash>(std::string(Splash));
    app.registerForm<Form1>(std::string(Menu));
    app.registerForm<Form12>(std::string(Guide));
    app.registerForm<drills::Form4>(std::string(Addition));
    app.registerForm<drills::Form5>(std::string(Subtraction));
    app.registerForm<drills::Form6>(std::string(Elevator));
    app.registerForm<drills::Form2>(std::string(FigureDrill));
    app.registerForm<drills::Form11>(std::string(DoublingHalving));
    app.registerForm<records::frmRecord>(std::string(Record));
}

// Splash stays in the expected list, while TimesTable drops out because NotBuiltYet lists it. The
// unbuilt names are then checked the other way round.
std::vector<std::string> unregisteredWindows(const forms::Application& app) {
    std::vector<std::string_view> expected;
    for (std::string_view name : windows::All)
        if (std::find(NotBuiltYet.begin(), NotBuiltYet.end(), name) == NotBuiltYet.end())
            expected.push_back(name);
    std::vector<std::string> missing = app.unregistered(expected);
    // A drill that has been built must leave the list of unbuilt ones.
    for (std::string_view name : NotBuiltYet)
        if (app.hasForm(name))
            missing.push_back(std::string(name) + " (built, yet listed as unbuilt)");
    return missing;
}

} // namespace shell
