// The names of the program's windows, in one place. Every Show by name, every menu entry and
// the registry use these constants, so a misspelt name does not compile, and the start-up
// check (shell::unregisteredWindows) finds a named window that nobody registered.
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

inline constexpr std::array All{Splash,     Menu,         FigureDrill,
                                TimesTable, Addition,     Subtraction,
                                Elevator,   HundredCells, HundredTimesTable,
                                Clock,      WordProblems, DoublingHalving,
                                Guide,      Record,       Class};

} // namespace windows
