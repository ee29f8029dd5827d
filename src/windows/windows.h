// The catalogue of the program's windows: every window's name, what its results hold, a
// drill's short and menu names, how かだい counts it, and the stable id of each of its exercise
// and level options. Plain C++, no Qt: every layer reads it (a Show by name, the menu's table,
// a window's constructor, the にがて views, the record, the class server's reads), and it
// links alone.
//
// What is stored is an option's id ("level-2"), never its caption ("ﾚﾍﾞﾙ２"): a caption is a
// label a person may reword; results, assignments and a re-selection keep the id.
//
// Not its job: making windows (the shell's registry holds their factories and checks at
// start-up that every window here has one), or laying out the options (each sheet's layout
// table does; a test holds its captions to these).
#pragma once

#include <span>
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

// One option of a drill: its stable id (what is stored) and its caption (what a child sees).
struct Option {
    std::string_view Id;
    std::string_view Caption;
};

// Which of a drill's two frames an option is in: the exercise ("えらんでね") or the level.
enum class Choice { Exercise, Level };

// One window of the catalogue.
struct Window {
    std::string_view Name;
    Facts Holds = Facts::None;
    // A drill's short name, as a grown-up's table heads its column ("九九"); empty for a
    // window that is no drill.
    std::string_view Short = {};
    // Its title on the menu's button, blanks and all ("ばいのかず     はんぶんのかず"); empty
    // for a drill the menu does not list.
    std::string_view MenuTitle = {};
    Counted Work = Counted::Sheets;
    std::span<const Option> Exercises = {}; // in the frame's order (Option1, Option2 …)
    std::span<const Option> Levels = {};    // in the frame's order (Option5, Option6 …)
};

// ふくしゅう's option that keeps to no 段 ("ぜんぶ").
inline constexpr std::string_view EveryDan = "all";

// Every window, in the menu's order of the drills.
std::span<const Window> catalogue();
// Every name, in the same order.
extern const std::span<const std::string_view> All;
// A window by name; nullptr for a name not in the catalogue.
const Window* find(std::string_view name);

// What a window's results hold; None for a name not in the catalogue.
Facts factsOf(std::string_view name);
// The windows whose results hold these facts (TimesTable), or any facts (Arithmetic), in the
// catalogue's order.
std::vector<std::string> holding(Facts atLeast);
// A drill's short name ("九九", "たしざん"); empty for a window that is no drill or a name not
// in the catalogue.
std::string_view shortNameOf(std::string_view name);
// A drill as the menu names it to a child, on one line ("２年の たしざん", "ばいのかず
// はんぶんのかず"); its short name for a drill the menu does not list, empty for a window that
// is no drill.
std::string menuNameOf(std::string_view name);
// How かだい counts the drill's results.
Counted countedAs(std::string_view name);
// The drills whose かだい count minutes, in the catalogue's order.
std::vector<std::string> countedInMinutes();
// A window's place in the catalogue, or All.size() for a name not in it.
size_t placeOf(std::string_view name);

// A drill's options in one of its frames (none for a drill without that frame).
std::span<const Option> optionsOf(std::string_view name, Choice c);
// The stored form of what a drill's frame chose: its option's id. A set of options (the
// figure drill's set of ten asked several operations) is their ids joined by "+", in the
// order given. A text that already is an id, or a set of ids, comes back as it is; a
// caption of an earlier version ("ﾚﾍﾞﾙ２", "たし算・ひき算") becomes its id; any other text (a
// drill without options, ふくしゅう's settings) comes back as it is.
std::string idOf(std::string_view name, Choice c, std::string_view text);
// What a child or a grown-up reads for a stored choice: the option's caption, a set's
// captions joined by "・"; a text that is no id of the drill comes back as it is.
std::string captionOf(std::string_view name, Choice c, std::string_view id);

} // namespace windows
