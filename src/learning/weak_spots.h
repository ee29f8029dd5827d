// What a child gets wrong ("にがて"), read from the record's facts and tries: the 九九 and the
// one-digit additions and subtractions as tables of cells, each drill's most missed problems,
// and the twenty problems of a practice sheet. Plain C++ over the record's plain types; the
// にがて view draws what these return and reads the record itself. Tries are counted by fact
// (learning/problem_key.h): 7×8 asked as "7×8" on one drill and as "7×□=56" on another is one
// fact. Which drills' results hold 九九 facts, or any facts at all, is the window table's word
// (windows/windows.h).
#pragma once

#include "learning/problem_key.h"
#include "learning/results.h"

#include <optional>
#include <string>
#include <vector>

namespace learning {

// The drills whose products of 1–9 by 1–9 are 九九 facts.
std::vector<std::string> timesTableWindows();
// Every key a fact may have been asked under: "7×8", "7×□=56", "□×8=56" for 7×8.
std::vector<std::string> formsOf(const Arithmetic& fact);
// The keys to read a key's tries by: every form of its fact, or the key itself when it is not
// arithmetic.
std::vector<std::string> formsOfKey(const std::string& key);

// One of the tables: rows are the first number, columns the second.
enum class Table { Times, Plus, Minus };
struct Cell {
    int Tries = 0;
    int Missed = 0;
};
struct FactTable {
    Table Of = Table::Times;
    int First = 1, Last = 9; // the numbers along each side
    std::vector<Cell> Cells; // row by row
    int side() const { return Last - First + 1; }
    Cell& at(int row, int column) { return Cells[size_t((row - First) * side() + column - First)]; }
    const Cell& at(int row, int column) const {
        return Cells[size_t((row - First) * side() + column - First)];
    }
};
// The 九九 (1–9, from the times-table drills, "7×□=56" counting as 7×8) or the one-digit
// additions or subtractions (0–9, from every drill) summed from the facts.
FactTable tableOf(Table t, const std::vector<Fact>& facts);
// The keys a cell stands for, and the drills to read them in (empty: every drill).
std::vector<std::string> cellKeys(Table t, int row, int column);
std::vector<std::string> cellWindows(Table t);
// "7×8", "3+4", "9−2": how a cell is named.
std::string cellName(Table t, int row, int column);

// The share of a cell's tries missed, 0 to 1.
double shareMissed(const Cell& c);
// How surely a cell is missed: the lower bound of its share missed at 90 % confidence (Wilson),
// so one slip in one try weighs less than seven misses in seven; 0 when never missed.
double missWeight(const Cell& c);

// The problems of one drill most often not right (at least once), worst first: by the number
// missed, then by the share missed, then by the key. Arithmetic is summed by fact (under the
// fact's key); any other problem stands by its key.
std::vector<Fact> mostMissed(const std::vector<Fact>& facts, const std::string& window, int limit);

// How a problem is printed up to its answer box: "7 × 8 ＝", "7 × □ ＝ 56　□＝", "47 ＋ 38 ＝".
std::string practiceQuestion(const Arithmetic& a);

// A problem of a practice sheet: as printed, its answer, and the fact it comes from.
struct SheetProblem {
    std::string Question; // "7×8＝", "7×□＝56", "7が 3こで"
    std::string Answer;
    std::string Key; // the fact's key ("7×8"); empty for a nearby fact never tried
    bool operator==(const SheetProblem&) const = default;
};
// Twenty problems (or count) for practice, from the facts of one drill (or the 九九: every 九九
// fact of the times-table drills) and their last tries, newest first. Weighted toward the worst:
// every fact missed in all of its last two or more tries is on it; then the other missed facts,
// worst first; a few facts tried and always right are mixed in. With too few, the worst come again
// and facts next to them (one more or one less in a number) fill the sheet. Empty when no fact was
// ever missed or none is arithmetic. The same facts always give the same sheet.
// Sums and Differences: the one-digit facts of every drill (a written problem's columns
// included, as the caller adds them), as the たしざん and ひきざん tables count them.
enum class PracticeOf { TheDrill, TimesTable, Sums, Differences };
// Whether a problem can go on such a sheet: an arithmetic key of a drill whose results hold
// facts (of a times-table drill and within the 九九 for the 九九).
bool onPracticeSheet(const Fact& f, PracticeOf kind);
// The facts of a sheet, summed over their forms and drills: the fact's key ("7×8"), its tries
// and misses (Window left empty). The ones missed at least twice need their last tries.
std::vector<Fact> practiceFacts(const std::vector<Fact>& facts, PracticeOf kind);
std::vector<SheetProblem> choosePractice(const std::vector<Fact>& facts,
                                         const std::vector<Try>& lastTries, PracticeOf kind,
                                         int count = 20);

} // namespace learning
