// What an answer is evidence of: one meaning for each word, for every reader of the record
// (the session, the memory of each fact, the にがて tables and lists, the stamp card, the
// class's grids and the class server's reads).
//
// - A try is a problem the child was shown and answered. A box left blank on a sheet is no
//   try: no miss, and nothing of the child's memory moves. A problem shown alone and timed
//   (ふくしゅう) whose time ran out is a try, and a miss.
// - A re-ask is a fact asked again in the same session after its right answer was shown (the
//   session asks a missed fact again a few problems later). It is practice, kept with its
//   time, but no evidence of memory: the fact's memory stays as the miss left it.
// - A right answer is fast within the child's limit, slow over it, untimed on a sheet.
// - A fact is fluent when its last timed answers were right within the limit on at least two
//   different days, with no miss since. An untimed right answer neither makes nor unmakes
//   it; a miss anywhere (a sheet's too) unmakes it, and so does a slow timed answer.
// - A fact whose last timed answer was right but slow is not known: it is due the next day.
//
// Not its job: how well a fact is remembered over time (learning::fsrs, learning::review),
// reading or storing rows.
#pragma once

#include "learning/results.h"

#include <set>
#include <string>
#include <vector>

namespace learning::evidence {

bool isTry(const Problem& p);
// A try that was not right.
bool isMiss(const Problem& p);

// The same rule as a condition on a stored problem row (its verdict as Verdict's number, its
// milliseconds NULL where it was not timed), for stores that filter in SQL. `alias` prefixes
// the columns ("p.").
std::string tryCondition(const std::string& alias);

enum class Speed { Untimed, Fast, Slow };
// How fast a right answer was; a problem that is not right is Untimed.
Speed speedOf(const Problem& p, int limitMs);

// Re-asks among one result's problems, given in the result's order.
class Reasks {
public:
    // Whether this problem, the next of the result, is a re-ask.
    bool next(const Problem& p);

private:
    std::set<std::string> missed_; // facts missed so far in the result
};
std::vector<bool> reasksOf(const std::vector<Problem>& problems);

// The child's memory of a fact after one more problem of it, on a day (local days since
// 1970): nothing for what is no try or a re-ask; otherwise the fact's memory moves by the
// answer's rating (learning::review::rate) and its fluency by the rules above.
void fold(FactMemory& m, const Problem& p, bool reask, int limitMs, double day);

} // namespace learning::evidence
