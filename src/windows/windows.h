// The program's windows by name, and what each one's results hold, for every layer: a Show by
// name, a menu entry, a window's constructor, the にがて views. The names are written once, here,
// so a misspelt name does not compile; the registry (shell/window_registry.cpp) gives each its
// factory, what its results hold and a drill's short name, and the start-up check
// (shell::unregisteredWindows) finds a named window nobody registered.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

inline constexpr std::string_view Splash = "frmSplash";
inline constexpr std::string_view Menu = "Form1";
inline constexpr std::string_view FigureDrill = "Form2";
inline constexpr std::string_view TimesTable = "Form3";
inline constexpr std::string_view Addition = "Form4";
inline constexpr std::string_view Subtraction = "Form5";
inline constexpr std::string_view Elevator = "Form6";
inline constexpr std::string_view HundredCells = "Form7";
inline constexpr std::string_view HundredTimesTable = "Form8";
inline constexpr std::string_view Clock = "Form9";
inline constexpr std::string_view WordProblems = "Form10";
inline constexpr std::string_view DoublingHalving = "Form11";
inline constexpr std::string_view Guide = "Form12";
inline constexpr std::string_view Record = "frmRecord"; // the learning record
inline constexpr std::string_view Class = "frmClass";   // a teacher's view of the class
inline constexpr std::string_view Review =
    "frmReview"; // ふくしゅう: facts timed, spaced for the child
inline constexpr std::string_view TodayWork = "frmToday"; // きょうの かだい: a pupil's set work
inline constexpr std::string_view Work = "frmWork"; // かだい: the teacher sets the class's work

// Every name, in the registry's order (the menu's order of the drills).
extern const std::array<std::string_view, 18> All;

// What the problems of a window's results are, as facts a child learns.
enum class Facts {
    None,       // no result, or no arithmetic fact (a clock reading, a word-problem cell):
                // nothing for the tables and no practice sheet
    Arithmetic, // sums, differences, products, quotients: its one-digit sums and differences
                // count in those tables, and its facts make a practice sheet
    TimesTable, // as Arithmetic, and its products of 1–9 by 1–9 are 九九 facts
};

// How a teacher's かだい counts a drill's results: each sheet of the exercise and level set, or
// the minutes spent on the exercise set (a drill of timed practice, whose level holds only its
// settings).
enum class Counted { Sheets, Minutes };

// What a window's results hold, as registered; None for a name not registered.
Facts factsOf(std::string_view name);
// The windows whose results hold these facts (TimesTable), or any facts (Arithmetic), in the
// registry's order.
std::vector<std::string> holding(Facts atLeast);
// A drill's short name, as a grown-up's table heads its column ("九九", "たしざん"); empty for
// a window that is no drill or a name not registered.
std::string_view shortNameOf(std::string_view name);
// A drill as the menu names it to a child ("２年の たしざん", "ふくしゅう"); its short name
// for a drill the menu does not list, empty for a window that is no drill.
std::string menuNameOf(std::string_view name);
// How かだい counts the drill's results, as registered.
Counted countedAs(std::string_view name);
// The drills whose かだい count minutes, in the registry's order.
std::vector<std::string> countedInMinutes();
// A window's place in the registry, or All.size() for a name not in it.
size_t placeOf(std::string_view name);

} // namespace windows
