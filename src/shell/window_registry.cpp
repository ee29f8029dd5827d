#include "shell/window_registry.h"

#include "drills/applied/word_grid.h"
#include "drills/clock/clock.h"
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
#include "drills/multiplication/doubling.h"
#include "drills/multiplication/figure_drill.h"
#include "drills/multiplication/times_table.h"
#include "drills/review/review_window.h"
#include "drills/review/today_window.h"
#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/module.h"
#include "shell/guide.h"
#include "shell/menu.h"
#include "shell/splash.h"
#include "windows/windows.h"

#include <algorithm>
#include <array>
#include <memory>

namespace shell {

namespace {

using Make = std::unique_ptr<forms::Form> (*)(forms::Application&);

// The record windows come from their module, loaded when one is first shown.
constexpr const char* RecordViewModule = "recordview";
struct RecordWindow {
    static std::unique_ptr<forms::Form> fromModule(forms::Application& app) {
        return forms::formFromModule(app, RecordViewModule, "sansu_make_record_window");
    }
};
struct ClassWindow {
    static std::unique_ptr<forms::Form> fromModule(forms::Application& app) {
        return forms::formFromModule(app, RecordViewModule, "sansu_make_class_window");
    }
};

struct WorkWindow {
    static std::unique_ptr<forms::Form> fromModule(forms::Application& app) {
        return forms::formFromModule(app, RecordViewModule, "sansu_make_work_window");
    }
};

template <class W> std::unique_ptr<forms::Form> make(forms::Application& app) {
    if constexpr (requires { W::fromModule(app); })
        return W::fromModule(app);
    else
        return std::make_unique<W>(app);
}

// How each window of the catalogue is made. The list is the shell's own, apart from the
// catalogue (windows/windows.h), so the start-up check has something to find: a window of the
// catalogue nobody makes, or a factory under a name the catalogue does not know.
struct Factory {
    std::string_view Name;
    Make Made;
};
constexpr Factory Factories[] = {
    {windows::Splash, make<frmSplash>},
    {windows::Menu, make<Form1>},
    {windows::FigureDrill, make<drills::Form2>},
    {windows::TimesTable, make<drills::Form3>},
    {windows::Addition, make<drills::Form4>},
    {windows::Subtraction, make<drills::Form5>},
    {windows::Elevator, make<drills::Form6>},
    {windows::HundredCells, make<drills::Form7>},
    {windows::HundredTimesTable, make<drills::Form8>},
    {windows::Clock, make<drills::Form9>},
    {windows::WordProblems, make<drills::Form10>},
    {windows::DoublingHalving, make<drills::Form11>},
    {windows::Guide, make<Form12>},
    {windows::Record, make<RecordWindow>},
    {windows::Class, make<ClassWindow>},
    {windows::Review, make<drills::frmReview>},
    {windows::TodayWork, make<drills::frmToday>},
    {windows::Work, make<WorkWindow>},
};

} // namespace

void registerWindows(forms::Application& app) {
    for (const Factory& f : Factories)
        app.registerForm(std::string(f.Name), f.Made);
}

std::vector<std::string> unregisteredWindows(const forms::Application& app) {
    std::vector<std::string> faults = app.unregistered({windows::All.begin(), windows::All.end()});
    for (const Factory& f : Factories)
        if (!windows::find(f.Name))
            faults.push_back(std::string(f.Name) + " (not in the catalogue)");
    return faults;
}

} // namespace shell
