// What a child gets wrong ("にがて"), read from the record's facts and tries: the 九九 and the
// one-digit additions and subtractions as tables of cells, each drill's most missed problems,
// and the twenty problems of a practice sheet. Plain C++ over the record's plain types; the
// record window draws what these return and reads the record itself.
#pragma once

#include "platform/record/recorder.h"

#include <optional>
#include <string>
#include <vector>

namespace records {

// A problem key that is plain arithmetic, read back into its numbers.
struct Arithmetic {
    enum class Op { Times, Plus, Minus, Divide, Groups } Kind = Op::Times;
    int A = 0, B = 0;     // "7×8", "35+48", "73−29", "256÷2", "7が3こ"
    bool Hidden = false;  // "7×□=56": A times the hidden B is the product
    bool HiddenA = false; // "□×8=56": the hidden A times B
};
// The numbers of an arithmetic key; nothing for the clock, the word grid and anything else.
std::optional<Arithmetic> readKey(const std::string& key);
// The key's right answer worked out from its numbers ("7×□=56": 8).
std::string answerOf(const Arithmetic& a);

// The drills whose "a×b" keys are 九九 facts.
const std::vector<std::string>& timesTableWindows();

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
FactTable tableOf(Table t, const std::vector<record::Fact>& facts);
// The keys a cell stands for, and the drills to read them in (empty: every drill).
std::vector<std::string> cellKeys(Table t, int row, int column);
std::vector<std::string> cellWindows(Table t);
// "7×8", "3+4", "9−2": how a cell is named.
std::string cellName(Table t, int row, int column);

// How dark a cell is, 0 (all right) to 1 (all missed); a cell never tried has no shade.
double shareMissed(const Cell& c);

// The problems of one drill most often not right (at least once), worst first: by the number
// missed, then by the share missed, then by the key.
std::vector<record::Fact> mostMissed(const std::vector<record::Fact>& facts,
                                     const std::string& window, int limit);

// A problem of a practice sheet: as printed, its answer, and the fact it comes from.
struct SheetProblem {
    std::string Question; // "7×8＝", "7×□＝56", "7が 3こで"
    std::string Answer;
    std::string Key; // the fact's key ("7×8"); empty for a nearby fact never tried
    bool operator==(const SheetProblem&) const = default;
};
// Twenty problems (or count) for practice, from the facts of one drill (or the 九九 when
// timesTable is set: every "a×b" and "a×□=c" of the times-table drills, as "a×b") and their
// last tries, newest first. Weighted toward the worst: every fact missed in all of its last two
// or more tries is on it; then the other missed facts, worst first; a few facts tried and
// always right are mixed in. With too few, the worst come again and facts next to them (one
// more or one less in a number) fill the sheet. Empty when no fact was ever missed or none is
// arithmetic. The same facts always give the same sheet.
enum class Facts { OfTheDrill, TimesTable };
// Whether a fact can go on such a sheet: an arithmetic key (of a times-table drill and within
// the 九九 for the 九九).
bool onPracticeSheet(const record::Fact& f, Facts kind);
std::vector<SheetProblem> choosePractice(const std::vector<record::Fact>& facts,
                                         const std::vector<record::Try>& lastTries, Facts kind,
                                         int count = 20);

} // namespace records
