#include "learning/evidence.h"

#include "learning/problem_key.h"
#include "learning/review.h"

#include <cmath>
#include <optional>

namespace learning::evidence {

bool isTry(const Problem& p) {
    return p.Mark != Verdict::Empty || p.Ms >= 0;
}

bool isMiss(const Problem& p) {
    return isTry(p) && p.Mark != Verdict::Right;
}

std::string tryCondition(const std::string& alias) {
    return "NOT (" + alias + "verdict = " + std::to_string(int(Verdict::Empty)) + " AND " + alias +
           "ms IS NULL)";
}

Speed speedOf(const Problem& p, int limitMs) {
    if (p.Mark != Verdict::Right || p.Ms < 0) return Speed::Untimed;
    return p.Ms <= limitMs ? Speed::Fast : Speed::Slow;
}

namespace {

std::string factOfKey(const std::string& key) {
    const std::optional<Arithmetic> fact = factOf(key);
    return fact ? factKey(*fact) : key;
}

} // namespace

bool Reasks::next(const Problem& p) {
    // Only a window that shows the right answer at once asks again after it: the one that
    // times each problem alone. A sheet shows its corrections after it is graded.
    if (p.Ms < 0) return false;
    const std::string fact = factOfKey(p.Key);
    const bool again = missed_.count(fact) > 0;
    if (isMiss(p)) missed_.insert(fact);
    return again;
}

std::vector<bool> reasksOf(const std::vector<Problem>& problems) {
    Reasks reasks;
    std::vector<bool> out;
    out.reserve(problems.size());
    for (const Problem& p : problems)
        out.push_back(reasks.next(p));
    return out;
}

void fold(FactMemory& m, const Problem& p, bool reask, int limitMs, double day) {
    if (!isTry(p) || reask) return;
    review::remember(m, review::rate(p.Mark, p.Ms, limitMs), day);
    if (p.Mark != Verdict::Right) {
        m.FastDays = 0;
        m.LastFastDay = -1;
        m.Slow = false;
        return;
    }
    switch (speedOf(p, limitMs)) {
    case Speed::Fast:
        if (m.FastDays == 0 || std::floor(day) != std::floor(m.LastFastDay)) ++m.FastDays;
        m.LastFastDay = day;
        m.Slow = false;
        break;
    case Speed::Slow:
        m.FastDays = 0;
        m.LastFastDay = -1;
        m.Slow = true;
        break;
    case Speed::Untimed:
        break;
    }
}

} // namespace learning::evidence
