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
#include <array>
#include <memory>
#include <tuple>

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

template <class W> std::unique_ptr<forms::Form> make(forms::Application& app) {
    if constexpr (requires { W::fromModule(app); })
        return W::fromModule(app);
    else
        return std::make_unique<W>(app);
}

// A window's row: the window, its name, what its results hold, and a drill's short name.
template <class W> struct Row {
    using Window = W;
    std::string_view Name;
    windows::Facts Holds = windows::Facts::None;
    std::string_view Short = {};
};

// Every window of the program: its name, how it is made, and what its results hold. The
// names are written here and nowhere else: windows/windows.h's constants are read from
// these rows, by the window (a window without a row does not compile).
using windows::Facts;
constexpr std::tuple Rows{
    Row<frmSplash>{"frmSplash"},
    Row<Form1>{"Form1"},
    Row<drills::Form2>{"Form2", Facts::TimesTable, "ずすう"},
    Row<drills::Form3>{"Form3", Facts::TimesTable, "九九"},
    Row<drills::Form4>{"Form4", Facts::Arithmetic, "たしざん"},
    Row<drills::Form5>{"Form5", Facts::Arithmetic, "ひきざん"},
    Row<drills::Form6>{"Form6", Facts::Arithmetic, "エレベーター"},
    Row<drills::Form7>{"Form7", Facts::Arithmetic, "百ます計算"},
    Row<drills::Form8>{"Form8", Facts::TimesTable, "百ます九九"},
    Row<drills::Form9>{"Form9", Facts::None, "時計"},
    Row<drills::Form10>{"Form10", Facts::None, "百ますおうよう"},
    Row<drills::Form11>{"Form11", Facts::Arithmetic, "ばい・はんぶん"},
    Row<Form12>{"Form12"},
    Row<RecordWindow>{"frmRecord"},
    Row<ClassWindow>{"frmClass"},
};
template <class W> constexpr std::string_view registered = std::get<Row<W>>(Rows).Name;

// The rows as one table, for lookups by name.
struct Entry {
    std::string_view Name;
    Make Made;
    Facts Holds;
    std::string_view Short;
};
constexpr auto Registry = std::apply(
    [](auto... row) {
        return std::array{
            Entry{row.Name, make<typename decltype(row)::Window>, row.Holds, row.Short}...};
    },
    Rows);

const Entry* find(std::string_view name) {
    const auto it = std::find_if(std::begin(Registry), std::end(Registry),
                                 [&](const Entry& e) { return e.Name == name; });
    return it == std::end(Registry) ? nullptr : it;
}

} // namespace

} // namespace shell

namespace windows {

using shell::registered;
const std::string_view Splash = registered<shell::frmSplash>;
const std::string_view Menu = registered<shell::Form1>;
const std::string_view FigureDrill = registered<drills::Form2>;
const std::string_view TimesTable = registered<drills::Form3>;
const std::string_view Addition = registered<drills::Form4>;
const std::string_view Subtraction = registered<drills::Form5>;
const std::string_view Elevator = registered<drills::Form6>;
const std::string_view HundredCells = registered<drills::Form7>;
const std::string_view HundredTimesTable = registered<drills::Form8>;
const std::string_view Clock = registered<drills::Form9>;
const std::string_view WordProblems = registered<drills::Form10>;
const std::string_view DoublingHalving = registered<drills::Form11>;
const std::string_view Guide = registered<shell::Form12>;
const std::string_view Record = registered<shell::RecordWindow>;
const std::string_view Class = registered<shell::ClassWindow>;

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

std::string_view shortNameOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? e->Short : std::string_view();
}

size_t placeOf(std::string_view name) {
    const shell::Entry* e = shell::find(name);
    return e ? size_t(e - std::begin(shell::Registry)) : All.size();
}

} // namespace windows
