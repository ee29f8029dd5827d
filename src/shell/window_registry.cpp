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

#include <algorithm>
#include <memory>

namespace shell {

namespace {

using Make = std::unique_ptr<forms::Form> (*)(forms::Application&);

template <class W> std::unique_ptr<forms::Form> make(forms::Application& app) {
    return std::make_unique<W>(app);
}
// The record windows come from their module, loaded when one is first shown.
constexpr const char* RecordViewModule = "recordview";
std::unique_ptr<forms::Form> recordWindow(forms::Application& app) {
    return forms::formFromModule(app, RecordViewModule, "sansu_make_record_window");
}
std::unique_ptr<forms::Form> classWindow(forms::Application& app) {
    return forms::formFromModule(app, RecordViewModule, "sansu_make_class_window");
}

// Every window of the program: its name, how it is made, and what its results hold. The
// names are written here and nowhere else: windows/windows.h's constants are read from
// these rows.
struct Entry {
    std::string_view Name;
    Make Made;
    windows::Facts Holds = windows::Facts::None;
};
using windows::Facts;
constexpr Entry Registry[] = {
    {"frmSplash", make<frmSplash>},
    {"Form1", make<Form1>},
    {"Form2", make<drills::Form2>, Facts::TimesTable},
    {"Form3", make<drills::Form3>, Facts::TimesTable},
    {"Form4", make<drills::Form4>, Facts::Arithmetic},
    {"Form5", make<drills::Form5>, Facts::Arithmetic},
    {"Form6", make<drills::Form6>, Facts::Arithmetic},
    {"Form7", make<drills::Form7>, Facts::Arithmetic},
    {"Form8", make<drills::Form8>, Facts::TimesTable},
    {"Form9", make<drills::Form9>, Facts::None},
    {"Form10", make<drills::Form10>, Facts::None},
    {"Form11", make<drills::Form11>, Facts::Arithmetic},
    {"Form12", make<Form12>},
    {"frmRecord", recordWindow},
    {"frmClass", classWindow},
};

// The name of the window a factory makes, at compile time: a factory with no row does not
// compile.
template <Make M> constexpr std::string_view registered = [] {
    for (const Entry& e : Registry)
        if (e.Made == M) return e.Name;
    throw "a window without a row in the registry";
}();

const Entry* find(std::string_view name) {
    const auto it = std::find_if(std::begin(Registry), std::end(Registry),
                                 [&](const Entry& e) { return e.Name == name; });
    return it == std::end(Registry) ? nullptr : it;
}

} // namespace

} // namespace shell

namespace windows {

using shell::make;
using shell::registered;
const std::string_view Splash = registered<make<shell::frmSplash>>;
const std::string_view Menu = registered<make<shell::Form1>>;
const std::string_view FigureDrill = registered<make<drills::Form2>>;
const std::string_view TimesTable = registered<make<drills::Form3>>;
const std::string_view Addition = registered<make<drills::Form4>>;
const std::string_view Subtraction = registered<make<drills::Form5>>;
const std::string_view Elevator = registered<make<drills::Form6>>;
const std::string_view HundredCells = registered<make<drills::Form7>>;
const std::string_view HundredTimesTable = registered<make<drills::Form8>>;
const std::string_view Clock = registered<make<drills::Form9>>;
const std::string_view WordProblems = registered<make<drills::Form10>>;
const std::string_view DoublingHalving = registered<make<drills::Form11>>;
const std::string_view Guide = registered<make<shell::Form12>>;
const std::string_view Record = registered<shell::recordWindow>;
const std::string_view Class = registered<shell::classWindow>;

} // namespace windows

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

const std::array<std::string_view, 15> All = [] {
    std::array<std::string_view, 15> names{};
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

size_t placeOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? size_t(e - std::begin(shell::Registry)) : All.size();
}

} // namespace windows
