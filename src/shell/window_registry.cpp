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

// Every window of the program: its name, how it is made, what its results hold, and a drill's
// short name as a grown-up's table heads its column.
struct Entry {
    std::string_view Name;
    Make Made;
    windows::Facts Holds = windows::Facts::None;
    std::string_view Short = {};
    windows::Counted Work = windows::Counted::Sheets;
};
using windows::Facts;
constexpr std::array<Entry, 18> Registry{{
    {windows::Splash, make<frmSplash>},
    {windows::Menu, make<Form1>},
    {windows::FigureDrill, make<drills::Form2>, Facts::TimesTable, "ずすう"},
    {windows::TimesTable, make<drills::Form3>, Facts::TimesTable, "九九"},
    {windows::Addition, make<drills::Form4>, Facts::Arithmetic, "たしざん"},
    {windows::Subtraction, make<drills::Form5>, Facts::Arithmetic, "ひきざん"},
    {windows::Elevator, make<drills::Form6>, Facts::Arithmetic, "エレベーター"},
    {windows::HundredCells, make<drills::Form7>, Facts::Arithmetic, "百ます計算"},
    {windows::HundredTimesTable, make<drills::Form8>, Facts::TimesTable, "百ます九九"},
    {windows::Clock, make<drills::Form9>, Facts::None, "時計"},
    {windows::WordProblems, make<drills::Form10>, Facts::None, "百ますおうよう"},
    {windows::DoublingHalving, make<drills::Form11>, Facts::Arithmetic, "ばい・はんぶん"},
    {windows::Guide, make<Form12>},
    {windows::Record, make<RecordWindow>},
    {windows::Class, make<ClassWindow>},
    // Its 九九 answers are 九九 facts, its sums and differences one-digit facts.
    {windows::Review, make<drills::frmReview>, Facts::TimesTable, "ふくしゅう",
     windows::Counted::Minutes},
    {windows::TodayWork, make<drills::frmToday>},
    {windows::Work, make<WorkWindow>},
}};

const Entry* find(std::string_view name) {
    const auto it = std::find_if(std::begin(Registry), std::end(Registry),
                                 [&](const Entry& e) { return e.Name == name; });
    return it == std::end(Registry) ? nullptr : it;
}

} // namespace

} // namespace shell

namespace shell {

void registerWindows(forms::Application& app) {
    for (const Entry& e : Registry)
        app.registerForm(std::string(e.Name), e.Made);
}

std::vector<std::string> unregisteredWindows(const forms::Application& app) {
    return app.unregistered({windows::All.begin(), windows::All.end()});
}

} // namespace shell

namespace windows {

const std::array<std::string_view, 18> All = [] {
    std::array<std::string_view, 18> names{};
    static_assert(std::size(shell::Registry) == names.size());
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = shell::Registry[i].Name;
    return names;
}();

Facts factsOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? e->Holds : Facts::None;
}

std::vector<std::string> holding(Facts atLeast) {
    std::vector<std::string> out;
    for (const shell::Entry& e : shell::Registry)
        if (e.Holds != Facts::None && (atLeast != Facts::TimesTable || e.Holds == atLeast))
            out.emplace_back(e.Name);
    return out;
}

Counted countedAs(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? e->Work : Counted::Sheets;
}

std::vector<std::string> countedInMinutes() {
    std::vector<std::string> out;
    for (const shell::Entry& e : shell::Registry)
        if (e.Work == Counted::Minutes) out.emplace_back(e.Name);
    return out;
}

std::string_view shortNameOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? e->Short : std::string_view();
}

size_t placeOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? size_t(e - std::begin(shell::Registry)) : All.size();
}

} // namespace windows
