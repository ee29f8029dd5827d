// The program's windows by name, and what each one's results hold, for every layer: a Show by
// name, a menu entry, a window's constructor, the にがて views. The names are written once, in
// the registry's one table (shell/window_registry.cpp), beside each window's factory and what
// its results hold; here they are declared, so a misspelt name does not compile and the
// start-up check (shell::unregisteredWindows) finds a named window nobody registered.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

extern const std::string_view Splash;
extern const std::string_view Menu;
extern const std::string_view FigureDrill;
extern const std::string_view TimesTable;
extern const std::string_view Addition;
extern const std::string_view Subtraction;
extern const std::string_view Elevator;
extern const std::string_view HundredCells;
extern const std::string_view HundredTimesTable;
extern const std::string_view Clock;
extern const std::string_view WordProblems;
extern const std::string_view DoublingHalving;
extern const std::string_view Guide;
extern const std::string_view Record; // the learning record
extern const std::string_view Class;  // a teacher's view of the class

// Every name, in the registry's order (the menu's order of the drills).
extern const std::array<std::string_view, 15> All;

// What the problems of a window's results are, as facts a child learns.
enum class Facts {
    None,       // no result, or no arithmetic fact (a clock reading, a word-problem cell):
                // nothing for the tables and no practice sheet
    Arithmetic, // sums, differences, products, quotients: its one-digit sums and differences
                // count in those tables, and its facts make a practice sheet
    TimesTable, // as Arithmetic, and its products of 1–9 by 1–9 are 九九 facts
};

// What a window's results hold, as registered; None for a name not registered.
Facts factsOf(std::string_view name);
// The windows whose results hold these facts (TimesTable), or any facts (Arithmetic), in the
// registry's order.
std::vector<std::string> holding(Facts atLeast);
// A drill's short name, as a grown-up's table heads its column ("九九", "たしざん"); empty for
// a window that is no drill or a name not registered.
std::string_view shortNameOf(std::string_view name);
// A window's place in the registry, or All.size() for a name not in it.
size_t placeOf(std::string_view name);

} // namespace windows
