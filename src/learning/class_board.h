// The class board: one row per pupil (a computer account) and one cell per drill played, as
// the teacher's class view shows them, and the rules that read them: the trend of a drill's
// newest sheet, a drill where the pupil is stuck, a pupil with no right answer for a while,
// and the words that say so. The rules and their words live here together, so the view, the
// CSV and the legend cannot drift from what is computed. Plain C++: the class server's reader
// fills in the sheets it read, and settle() applies the rules.
#pragma once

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
};

// A sheet of the last RecentMinutes, newest first: whether it had any right answer, and how
// long ago it was begun (seconds, by the server's clock).
struct RecentSheet {
    bool AnyRight = false;
    double BegunSecondsAgo = 0;
};

// One pupil of the class.
struct BoardRow {
    std::string Account;
    std::vector<std::string> Names; // the names typed under it, the most used first
    std::string LastSeen;           // the newest result's local time
    std::vector<BoardCell> Cells;   // only the drills played
    std::vector<RecentSheet> Recent;
    bool NoRightAnswer = false; // settled from Recent
    // Stuck on any drill, or with no right answer.
    bool stuck() const;
};

struct Board {
    std::string ClassName;
    std::vector<Drill> Drills;  // every drill the class played, by window
    std::vector<BoardRow> Rows; // by account
};

// The rules, one at a time and over the board.
int trendOf(const std::vector<SheetScore>& newestFirst);
bool stuckOn(const std::vector<SheetScore>& newestFirst);
bool noRightAnswer(const std::vector<RecentSheet>& newestFirst);
void settle(Board& board);

// The words: why a pupil is stuck, each reason after the other ("5ふん せいかい なし、
// 九九 さいごの 3まい 60てん みまん"), naming a drill by titleOf(window); empty when not stuck.
std::string stuckReason(const BoardRow& row,
                        const std::function<std::string(const std::string&)>& titleOf);
// How the legend says the trend: "まえの 2まいより ↑ よい → おなじ ↓ わるい。".
std::string trendRuleText();

} // namespace learning
