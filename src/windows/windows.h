// The program's windows, in one table: each window's name and what the results it hands to the
// learning record hold. Every Show by name, every menu entry, every window's constructor and
// the registry use these constants, so a misspelt name does not compile, and the start-up
// check (shell::unregisteredWindows) finds a named window that nobody registered. The にがて
// views and the practice sheet ask the table what a window's results hold, never a list of
// names of their own.
#pragma once

#include <array>
#include <string_view>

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

// What the problems of a window's results are, as facts a child learns.
enum class Facts {
    None,       // no result, or no arithmetic fact (a clock reading, a word-problem cell):
                // nothing for the tables and no practice sheet
    Arithmetic, // sums, differences, products, quotients: its one-digit sums and differences
                // count in those tables, and its facts make a practice sheet
    TimesTable, // as Arithmetic, and its products of 1–9 by 1–9 are 九九 facts
};

struct Window {
    std::string_view Name;
    Facts Holds = Facts::None;
};

// Every window, in the menu's order of the drills.
inline constexpr std::array<Window, 15> Table{{
    {Splash},
    {Menu},
    {FigureDrill, Facts::TimesTable},
    {TimesTable, Facts::TimesTable},
    {Addition, Facts::Arithmetic},
    {Subtraction, Facts::Arithmetic},
    {Elevator, Facts::Arithmetic},
    {HundredCells, Facts::Arithmetic},
    {HundredTimesTable, Facts::TimesTable},
    {Clock, Facts::None},
    {WordProblems, Facts::None},
    {DoublingHalving, Facts::Arithmetic},
    {Guide},
    {Record},
    {Class},
}};

// Every name, in the table's order.
inline constexpr std::array<std::string_view, Table.size()> All = [] {
    std::array<std::string_view, Table.size()> names{};
    for (size_t i = 0; i < Table.size(); ++i)
        names[i] = Table[i].Name;
    return names;
}();

// What a window's results hold; None for a name not in the table.
constexpr Facts factsOf(std::string_view name) {
    for (const Window& w : Table)
        if (w.Name == name) return w.Holds;
    return Facts::None;
}

// Its place in the table (the menu's order), or the table's size for a name not in it.
constexpr size_t placeOf(std::string_view name) {
    for (size_t i = 0; i < Table.size(); ++i)
        if (Table[i].Name == name) return i;
    return Table.size();
}

} // namespace windows
