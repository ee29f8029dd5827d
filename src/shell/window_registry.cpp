#include "shell/window_registry.h"

#include "drills/applied/word_grid.h"
#include "drills/clock/clock.h"
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
#include "drills/multiplication/doubling.h"
#include "drills/multiplication/figure_drill.h"
#include "drills/multiplication/times_table.h"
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

namespace shell {

namespace {
// The record windows' module (libsansu-recordview.so).
constexpr const char* RecordViewModule = "recordview";
} // namespace

void registerWindows(forms::Application& app) {
    using namespace windows;
    app.registerForm<frmSplash>(std::string(Splash));
    app.registerForm<Form1>(std::string(Menu));
    app.registerForm<drills::Form2>(std::string(FigureDrill));
    app.registerForm<drills::Form3>(std::string(TimesTable));
    app.registerForm<drills::Form4>(std::string(Addition));
    app.registerForm<drills::Form5>(std::string(Subtraction));
    app.registerForm<drills::Form6>(std::string(Elevator));
    app.registerForm<drills::Form7>(std::string(HundredCells));
    app.registerForm<drills::Form8>(std::string(HundredTimesTable));
    app.registerForm<drills::Form9>(std::string(Clock));
    app.registerForm<drills::Form10>(std::string(WordProblems));
    app.registerForm<drills::Form11>(std::string(DoublingHalving));
    app.registerForm<Form12>(std::string(Guide));
    // The record window comes from its module, loaded when it is first shown.
    app.registerForm(std::string(Record), [](forms::Application& a) {
        return forms::formFromModule(a, RecordViewModule, "sansu_make_record_window");
    });
    // So does the teacher's class view, from the same module.
    app.registerForm(std::string(Class), [](forms::Application& a) {
        return forms::formFromModule(a, RecordViewModule, "sansu_make_class_window");
    });
}

std::vector<std::string> unregisteredWindows(const forms::Application& app) {
    return app.unregistered({windows::All.begin(), windows::All.end()});
}

} // namespace shell
