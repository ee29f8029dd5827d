// The class board: one row per pupil (a computer account) and one cell per drill played, as
// the teacher's class view shows them, and the rules that read them: the trend of a drill's
// newest sheet, a drill where the pupil is stuck, a pupil with no right answer for a while,
// and the words that say so. The rules and their words live here together, so the view, the
// CSV and the legend cannot drift from what is computed. Plain C++: the class server's reader
// fills in the sheets it read, and settle() applies the rules.
#pragma once

#include "learning/assignments.h"
#include "learning/results.h"

#include <functional>
#include <string>
#include <vector>

namespace learning {

// A drill is stuck when its last StuckSheets sheets are each under StuckPercent of their full
// score (exactly StuckPercent is not) …
inline constexpr int StuckPercent = 60;
inline constexpr int StuckSheets = 3;
// … and a pupil has no right answer when the sheets since the last one with any right answer
// span at least NoRightAnswerMinutes, counted from the start of the first of them (its grading
// less the seconds it took) up to now. Only sheets of the last RecentMinutes count, so that a
// pupil who gave up yesterday is not flagged today.
inline constexpr int NoRightAnswerMinutes = 5;
inline constexpr int RecentMinutes = 30;

// A sheet's score and full score.
struct SheetScore {
    int Score = 0;
    int Full = 100;
};

// One pupil's work on one drill.
struct BoardCell {
    std::string Window;
    int ThisWeek = 0; // sheets graded since Monday
    int Sheets = 0;   // sheets ever
    // The drill's last sheets, newest first (up to StuckSheets), as the reader found them.
    std::vector<SheetScore> Last;
    // Settled from Last: the newest sheet's score, its trend (its percent against the mean of
    // the ones before it: +1, 0, -1) and whether the drill is stuck.
    int LatestScore = 0;
    int LatestFull = 100;
    int Trend = 0;
    bool Stuck = false;
    bool PlayedToday = false; // a sheet of this drill graded today
};

// A sheet of the last RecentMinutes, newest first: whether it had any right answer, and how
// long ago it was begun (seconds, by the server's clock).
struct RecentSheet {
    bool AnyRight = false;
    double BegunSecondsAgo = 0;
    std::string Window; // its drill
};

// One pupil of the class.
struct BoardRow {
    std::string Account;
    std::vector<std::string> Names; // the names typed under it, the most used first
    std::string LastSeen;           // the newest result's local time
    bool PlayedToday = false;       // a result graded today, by the teacher's clock
    std::vector<BoardCell> Cells;   // only the drills played
    std::vector<RecentSheet> Recent;
    bool NoRightAnswer = false;  // settled from Recent
    std::string NoRightAnswerIn; // … on this drill (the newest sheet's), when known
    // With a lesson's drill chosen (chooseLesson): that drill when the pupil has no sheet of it
    // today, else empty.
    std::string LessonNotDone;
    // Stuck on any drill, with no right answer, or not yet at the lesson's drill today.
    bool stuck() const;
};

struct Board {
    std::string ClassName;
    std::vector<Drill> Drills;   // every drill the class played, by window
    std::vector<BoardRow> Rows;  // by account
    std::vector<ClassWork> Work; // the class's current かだい, with each pupil's progress
};

// The rules, one at a time and over the board.
int trendOf(const std::vector<SheetScore>& newestFirst);
bool stuckOn(const std::vector<SheetScore>& newestFirst);
bool noRightAnswer(const std::vector<RecentSheet>& newestFirst);
void settle(Board& board);
// The lesson's drill, chosen by the teacher (empty for none): a pupil with no sheet of it today
// is counted among the stuck, "今日まだやっていない". Chosen again on every board read.
void chooseLesson(Board& board, const std::string& window);

// The words, for a teacher: why a pupil is stuck, a reason per drill ("九九：最後の3枚がどれも
// 60%未満", "たしざん：5分間 正解なし"), naming a drill by nameOf(window).
struct StuckReason {
    std::string Window; // the drill it is about; empty when none is known
    std::string Text;
    bool operator==(const StuckReason&) const = default;
};
using DrillName = std::function<std::string(const std::string&)>;
std::vector<StuckReason> stuckReasons(const BoardRow& row, const DrillName& nameOf);
// All of them on one line, "、" between; empty when not stuck.
std::string stuckReason(const BoardRow& row, const DrillName& nameOf);
// How a legend says the trend: "前の2枚より ↑良い →同じ ↓悪い".
std::string trendRuleText();
// How a legend says the rules: "要注意（！）: 最後の3枚がどれも60%未満、または5分間 正解なし",
// and with a lesson's drill chosen, "、または授業のドリルを今日まだやっていない".
std::string stuckRuleText(bool lesson = false);
// A pupil not yet at the lesson's drill today, as the note column says it: "今日まだ".
std::string notYetText();

} // namespace learning
