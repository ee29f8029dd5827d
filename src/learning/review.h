// ふくしゅう's logic: which one-digit facts a child practises next, and the session that asks them
// one at a time. Each child (by name) has a memory of each fact, folded from every answer the
// record holds for it, a sheet's as well as this window's: FSRS's stability and difficulty, when
// it was last answered, how, and whether it is fluent (learning/evidence.h). A session takes
// first the facts due whose recall is least likely, then a few new facts in the order a child
// meets them, and mixes in fluent facts so that at least one in three problems is one
// (incremental rehearsal). A fact missed in the session comes back after a few others.
//
// Plain C++, no clock of its own: the caller says what day it is (local days since 1970,
// fractional) and how long an answer took.
#pragma once

#include "learning/evidence.h"
#include "learning/fsrs.h"
#include "learning/results.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace learning::review {

// The three sets a session practises.
enum class Set {
    TimesTable,  // 1×1 … 9×9
    Sums,        // 1+1 … 9+9
    Differences, // the 81 with answer and subtrahend 1 … 9: 2−1 … 18−9
};
// The order in which second-grade textbooks teach the 九九's 段: the 5 and 2 段 first, the 1 段
// last.
inline constexpr int TextbookDanOrder[] = {5, 2, 3, 4, 6, 7, 8, 9, 1};
// The set's fact keys in the order new facts are met: the 九九 by 段 in the textbooks' order
// (5×1 … 5×9, 2×1 …), the sums by the size of the sum (1+1, 1+2, 2+1 …), the differences by the
// size of the first number.
const std::vector<std::string>& factsOf(Set s);
// The set a fact key belongs to, if any ("7×8", "3+4", "13−6").
std::optional<Set> setOf(const std::string& factKey);
// The question as a session shows it: "7 × 8 ＝", "13 − 6 ＝".
std::string questionOf(const std::string& factKey);
// The right answer, as digits.
std::string rightAnswerOf(const std::string& factKey);

inline constexpr int DefaultProblems = 20, FewestProblems = 10, MostProblems = 40;
inline constexpr int DefaultFastMs = 3000, FastestLimitMs = 2000, SlowestLimitMs = 6000;
inline constexpr int TimeLimitMs = 10000; // no answer by then counts as wrong
inline constexpr int MostNew = 5;         // new facts in one session at most
inline constexpr int MostNewADay = 10;    // and in one day, however many sessions
// New facts come only while the child's recent answers are mostly right: no more than one in
// four of the facts she last answered on her last day of practice missed (once at least this
// many were).
inline constexpr int RecentEnough = 4;
// The share of a session, in problems, given to fluent facts where the child has them:
// at least half, the low end of the range drill-ratio studies use, so that a struggling child
// answers at least every other problem with ease while the other half is left for what she
// does not know yet. A miss never pushes one out (Session).
inline constexpr int FluentShareNumerator = 1, FluentShareDenominator = 2;

struct Settings {
    int Problems = DefaultProblems; // FewestProblems … MostProblems
    int FastMs = DefaultFastMs;     // right within this is fast (fluent)
    // The rows practised (rowOf: the 九九's 段 taught this week, "2〜5のだん"); none: all nine.
    std::vector<int> Rows;
};

// A fact's row of nine: the 段 of a product, the first number of a sum, the number taken away
// in a difference (1 … 9); 0 for no fact of the sets.
int rowOf(const std::string& factKey);

// The first session of a set: two facts of each row, the harder ones (×6 and ×8, +6 and +8,
// −6 and −8), in the order rows are met. A row whose two are answered right and fast is
// likely known: its other facts are not taught as new, a few a day, but asked soon.
const std::vector<std::string>& placementOf(Set s);

// What an answer says of a fact: wrong or timed out → Again, right but slow → Hard, fast → Good,
// within half the fast limit → Easy. An answer without a time (a sheet's) is Hard when right.
fsrs::Rating rate(Verdict mark, int ms, int fastMs);

using learning::FactMemory;

// A local time as the record keeps it ("yyyy-MM-dd HH:mm:ss") as local days since 1970.
double dayOf(const std::string& localTime);

// The memory after one more answer, rated, on a day.
void remember(FactMemory& m, fsrs::Rating r, double day);
// Days between two answers as the scheduler counts them: whole calendar days.
double elapsedDays(double lastDay, double day);
// How likely the fact is recalled on a day; 0 for a fact never seen.
double recall(const FactMemory& m, double day);
// Whether the fact is due on a day: its interval has passed, or its last answer was missed (a
// missed fact is practised again at once, whatever its interval), or its last timed answer was
// right but slow and a day has passed since.
bool due(const FactMemory& m, double day);

// The problems of a session, in order, from the child's memories of the set's facts (facts with
// no memory are new): the placement for a child who has answered none of the set (and practises
// every row), otherwise the rows chosen.
std::vector<std::string> plan(Set s, const std::vector<FactMemory>& memories, double day,
                              const Settings& settings = {});

// A set's 81 facts as a 9 × 9 table: the row (rowOf) and the column, 1 … 9; the column is the
// second number of a product or a sum, the answer of a difference.
std::string factAt(Set s, int row, int column);

// The fast limit a first session suggests for a child: half again the middle time of her right
// answers (how fast she reads and types numbers she knows), in whole seconds from the fastest
// to the slowest limit; 0 when she answered fewer than five right.
int suggestedFastSeconds(const std::vector<Problem>& answers);

// A session under way: the problems asked one at a time, and after a miss the right answer
// copied once before going on. A missed fact is asked again once, after three others, where a
// later problem that is neither fluent nor itself asked again can give way to it: the session
// never grows longer than planned, and a miss near the end is not asked again.
class Session {
public:
    // `fluent`: the planned facts the child knows well; they never give way.
    Session(std::vector<std::string> problems, Settings settings,
            std::vector<std::string> fluent = {});

    enum class Stage { Asking, Copying, Finished };
    Stage stage() const { return stage_; }
    // The fact asked now (also while its answer is copied).
    const std::string& current() const;
    int done() const { return int(answers_.size()); } // answers given
    // Answers given and still to give (a missed fact asked again counts once more).
    int total() const { return done() + int(queue_.size()) - (stage_ == Stage::Copying ? 1 : 0); }

    // The answer typed (digits, half- or full-width; nothing taken for a typed empty box) and
    // the milliseconds it took; a time over the limit, or a negative one for no answer at all,
    // is wrong. Returns the answer as kept.
    Problem answer(const std::string& typed, int ms);
    // While copying: true when the right answer was typed, and the session goes on.
    bool copy(const std::string& typed);

    const std::vector<Problem>& answers() const { return answers_; }
    // Whether each answer was to a fact asked again after its miss (learning/evidence.h).
    const std::vector<bool>& reasks() const { return reasks_; }
    int right() const;
    // Right answers within the fast limit, a fact asked again after its miss not counted.
    int fast() const;

private:
    void advance();

    Settings settings_;
    std::vector<std::string> queue_; // still to ask, the current one first
    std::vector<bool> again_;        // queue_'s items that are a missed fact asked again
    std::vector<std::string> fluent_;
    std::vector<Problem> answers_;
    std::vector<bool> reasks_;
    evidence::Reasks reasksSeen_;
    Stage stage_ = Stage::Asking;
};

// How fluent a fact is, from its timed answers: not yet seen, still learning, or fluent
// (learning/evidence.h).
enum class Fluency { NotSeen, Learning, Fast };
struct Timing {
    int Timed = 0;     // answers timed
    int MedianMs = -1; // the middle time of its right answers; -1 for none
    bool Fast = false; // fluent
};
// Each fact's timing (by its fact key, "7×8") from timed answers in any of its forms, oldest
// first.
std::map<std::string, Timing> timingsOf(const std::vector<Try>& timed, int fastMs = DefaultFastMs);
// What a fact tried `tries` times with this timing reads as.
Fluency fluencyOf(int tries, const Timing& t);

// Digits as typed, full-width ones made half-width and blanks dropped; empty when anything else
// was typed.
std::string digitsOf(const std::string& typed);

} // namespace learning::review
