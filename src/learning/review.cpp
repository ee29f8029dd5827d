#include "learning/review.h"

#include "learning/evidence.h"
#include "learning/local_time.h"
#include "learning/problem_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

namespace learning::review {

namespace {

std::vector<std::string> makeFacts(Set s) {
    std::vector<std::string> out;
    switch (s) {
    case Set::TimesTable:
        for (int a : TextbookDanOrder)
            for (int b = 1; b <= 9; ++b)
                out.push_back(productKey(a, b));
        break;
    case Set::Sums:
        for (int sum = 2; sum <= 18; ++sum)
            for (int a = 1; a <= 9; ++a)
                if (sum - a >= 1 && sum - a <= 9) out.push_back(sumKey(a, sum - a));
        break;
    case Set::Differences:
        for (int first = 2; first <= 18; ++first)
            for (int b = 1; b <= 9; ++b)
                if (first - b >= 1 && first - b <= 9) out.push_back(differenceKey(first, b));
        break;
    }
    return out;
}

} // namespace

const std::vector<std::string>& factsOf(Set s) {
    static const std::vector<std::string> sets[3] = {
        makeFacts(Set::TimesTable), makeFacts(Set::Sums), makeFacts(Set::Differences)};
    return sets[int(s)];
}

int rowOf(const std::string& factKey) {
    const std::optional<Set> set = setOf(factKey);
    if (!set) return 0;
    const std::optional<Arithmetic> a = readKey(factKey);
    return *set == Set::Differences ? a->B : a->A;
}

namespace {

std::vector<std::string> makePlacement(Set s) {
    std::vector<std::string> out;
    for (const std::string& key : factsOf(s)) {
        const std::optional<Arithmetic> a = readKey(key);
        const int other = s == Set::Differences ? a->A - a->B : a->B;
        if (other == 6 || other == 8) out.push_back(key);
    }
    return out;
}

} // namespace

const std::vector<std::string>& placementOf(Set s) {
    static const std::vector<std::string> sets[3] = {
        makePlacement(Set::TimesTable), makePlacement(Set::Sums), makePlacement(Set::Differences)};
    return sets[int(s)];
}

std::string factAt(Set s, int row, int column) {
    switch (s) {
    case Set::TimesTable:
        return productKey(row, column);
    case Set::Sums:
        return sumKey(row, column);
    case Set::Differences:
        return differenceKey(row + column, row);
    }
    return {};
}

int suggestedFastSeconds(const std::vector<Problem>& answers) {
    std::vector<long long> right;
    for (const Problem& p : answers)
        if (p.Mark == Verdict::Right && p.Ms >= 0) right.push_back(p.Ms);
    constexpr size_t Fewest = 5;
    if (right.size() < Fewest) return 0;
    std::sort(right.begin(), right.end());
    const long long middle = right[right.size() / 2];
    const long long seconds = (middle * 3 / 2 + 999) / 1000;
    return int(std::clamp<long long>(seconds, FastestLimitMs / 1000, SlowestLimitMs / 1000));
}

std::optional<Set> setOf(const std::string& factKey) {
    const std::optional<Arithmetic> a = readKey(factKey);
    if (!a || a->Hidden || a->HiddenA) return std::nullopt;
    const bool digit = a->A >= 1 && a->A <= 9 && a->B >= 1 && a->B <= 9;
    switch (a->Kind) {
    case Arithmetic::Op::Times:
        if (digit) return Set::TimesTable;
        break;
    case Arithmetic::Op::Plus:
        if (digit) return Set::Sums;
        break;
    case Arithmetic::Op::Minus:
        if (a->B >= 1 && a->B <= 9 && a->A - a->B >= 1 && a->A - a->B <= 9) return Set::Differences;
        break;
    default:
        break;
    }
    return std::nullopt;
}

std::string questionOf(const std::string& factKey) {
    const std::optional<Arithmetic> a = readKey(factKey);
    if (!a) return factKey;
    const char* sign = a->Kind == Arithmetic::Op::Times  ? " × "
                       : a->Kind == Arithmetic::Op::Plus ? " ＋ "
                                                         : " − ";
    return std::to_string(a->A) + sign + std::to_string(a->B) + " ＝";
}

std::string rightAnswerOf(const std::string& factKey) {
    const std::optional<Arithmetic> a = readKey(factKey);
    return a ? answerOf(*a) : std::string();
}

double dayOf(const std::string& localTime) {
    const std::optional<LocalTime> t = LocalTime::parse(localTime);
    return t ? t->days() : 0;
}

fsrs::Rating rate(Verdict mark, int ms, int fastMs) {
    if (mark != Verdict::Right) return fsrs::Rating::Again;
    if (ms < 0) return fsrs::Rating::Hard; // right on a sheet: how fast is not known
    if (ms * 2 < fastMs) return fsrs::Rating::Easy;
    if (ms <= fastMs) return fsrs::Rating::Good;
    return fsrs::Rating::Hard;
}

double elapsedDays(double lastDay, double day) {
    return std::max(0.0, std::floor(day) - std::floor(lastDay));
}

void remember(FactMemory& m, fsrs::Rating r, double day) {
    // A memory read back damaged (or never made) starts again as a first answer would.
    const bool known = m.Answers > 0 && m.Memory.Stability >= 0.001 && m.Memory.Difficulty >= 1;
    m.Memory = known ? fsrs::next(m.Memory, elapsedDays(m.LastDay, day), r) : fsrs::first(r);
    if (m.Answers > 0 && r == fsrs::Rating::Again) ++m.Lapses;
    if (m.Answers == 0) m.FirstDay = day;
    ++m.Answers;
    m.LastDay = day;
    m.Last = r;
}

double recall(const FactMemory& m, double day) {
    if (!m.seen()) return 0;
    return fsrs::retrievability(m.Memory, elapsedDays(m.LastDay, day));
}

bool due(const FactMemory& m, double day) {
    if (!m.seen()) return false;
    if (m.Last == fsrs::Rating::Again) return true;
    if (m.Slow && elapsedDays(m.LastDay, day) >= 1) return true;
    return elapsedDays(m.LastDay, day) >= fsrs::intervalDays(m.Memory.Stability);
}

std::vector<std::string> plan(Set s, const std::vector<FactMemory>& memories, double day,
                              const Settings& settings) {
    const int n = std::clamp(settings.Problems, FewestProblems, MostProblems);
    std::map<std::string, const FactMemory*> known;
    for (const FactMemory& m : memories)
        if (m.seen() && setOf(m.Key) == s) known[m.Key] = &m;
    const auto chosen = [&](const std::string& key) {
        return settings.Rows.empty() || std::find(settings.Rows.begin(), settings.Rows.end(),
                                                  rowOf(key)) != settings.Rows.end();
    };
    // A child new to the set begins with the placement (as long as the session allows).
    if (known.empty() && settings.Rows.empty()) {
        std::vector<std::string> probes = placementOf(s);
        if (int(probes.size()) > n) probes.resize(size_t(n));
        return probes;
    }
    // Rows the placement found known: both of its facts right and fast, never missed.
    std::map<int, int> fastProbes;
    for (const std::string& probe : placementOf(s)) {
        const auto it = known.find(probe);
        if (it != known.end() && it->second->Lapses == 0 &&
            it->second->Last != fsrs::Rating::Again && it->second->FastDays > 0)
            ++fastProbes[rowOf(probe)];
    }
    std::set<int> placed;
    for (const auto& [row, count] : fastProbes)
        if (count == 2) placed.insert(row);
    // New facts: a few a session and a day, and none while the child misses much of late (the
    // facts of the set last answered on the last day she practised it).
    double lastDay = -1;
    for (const auto& [key, m] : known)
        if (setOf(key) == s) lastDay = std::max(lastDay, std::floor(m->LastDay));
    int recent = 0, recentMissed = 0, newToday = 0;
    for (const auto& [key, m] : known) {
        if (setOf(key) != s) continue;
        if (std::floor(m->LastDay) == lastDay) {
            ++recent;
            recentMissed += m->Last == fsrs::Rating::Again;
        }
        // The placement's facts were asked to find where she is, not taught.
        const std::vector<std::string>& probes = placementOf(s);
        newToday += m->FirstDay >= 0 && std::floor(m->FirstDay) == std::floor(day) &&
                    std::find(probes.begin(), probes.end(), key) == probes.end();
    }
    const bool mostlyRight = recent < RecentEnough || recentMissed * 4 <= recent;
    const int newAllowed = mostlyRight ? std::clamp(MostNewADay - newToday, 0, MostNew) : 0;

    // Due facts, the least likely recalled first (a missed one before any other); new facts in
    // the set's order; facts answered fast, the longest unasked first; the rest still learning,
    // the least likely recalled first.
    std::vector<const FactMemory*> dueFacts, fastFacts, learning;
    std::vector<std::string> fresh, likely;
    for (const std::string& key : factsOf(s)) {
        if (!chosen(key)) continue;
        const auto it = known.find(key);
        if (it == known.end()) {
            // A row the placement found known is checked soon, not taught a few a day.
            if (placed.count(rowOf(key)))
                likely.push_back(key);
            else if (int(fresh.size()) < newAllowed)
                fresh.push_back(key);
            continue;
        }
        const FactMemory* m = it->second;
        if (due(*m, day))
            dueFacts.push_back(m);
        else if (m->fluent())
            fastFacts.push_back(m);
        else
            learning.push_back(m);
    }
    const auto lessLikely = [day](const FactMemory* x, const FactMemory* y) {
        const bool mx = x->Last == fsrs::Rating::Again, my = y->Last == fsrs::Rating::Again;
        if (mx != my) return mx;
        return recall(*x, day) < recall(*y, day);
    };
    std::stable_sort(dueFacts.begin(), dueFacts.end(), lessLikely);
    std::stable_sort(learning.begin(), learning.end(), lessLikely);
    std::stable_sort(
        fastFacts.begin(), fastFacts.end(),
        [](const FactMemory* x, const FactMemory* y) { return x->LastDay < y->LastDay; });

    // At least the fluent share, when the child has such facts.
    const int rehearsal = std::min<int>(int(fastFacts.size()),
                                        (n * FluentShareNumerator + FluentShareDenominator - 1) /
                                            FluentShareDenominator);
    std::vector<std::string> work;
    for (const FactMemory* m : dueFacts)
        work.push_back(m->Key);
    for (const std::string& key : fresh)
        work.push_back(key);
    for (const std::string& key : likely)
        work.push_back(key);
    for (const FactMemory* m : learning)
        work.push_back(m->Key);
    if (int(work.size()) > n - rehearsal) work.resize(size_t(n - rehearsal));
    std::vector<std::string> easy;
    for (int i = 0; i < rehearsal; ++i)
        easy.push_back(fastFacts[size_t(i)]->Key);
    // Room left: more of the fluent facts (the longest unasked first, so they too come
    // round); with none left, the facts being learnt are asked again, each after the others (a
    // child just starting meets its few new facts several times). A simulated class learnt more
    // from the wider mix than from second askings within one session.
    for (size_t i = easy.size(); i < fastFacts.size() && int(work.size() + easy.size()) < n; ++i)
        easy.push_back(fastFacts[i]->Key);
    const size_t unique = work.size();
    for (size_t i = 0; unique > 0 && int(work.size() + easy.size()) < n; ++i)
        work.push_back(work[i % unique]);

    // The fluent facts spread evenly among the work, the work leading.
    std::vector<std::string> out;
    const size_t total = work.size() + easy.size();
    size_t w = 0, e = 0;
    for (size_t i = 0; i < total; ++i) {
        const bool fluentNext =
            e < easy.size() && (w == work.size() || (e + 1) * total <= (i + 1) * easy.size());
        out.push_back(fluentNext ? easy[e++] : work[w++]);
    }
    // Never the same fact twice in a row, where another order can avoid it.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] == out[i - 1])
            for (size_t j = i + 1; j < out.size(); ++j)
                if (out[j] != out[i] && (j + 1 >= out.size() || out[j + 1] != out[i - 1]) &&
                    out[j - 1] != out[i]) {
                    std::swap(out[i], out[j]);
                    break;
                }
    return out;
}

namespace {

// The middle of some times (the mean of the two middle ones for an even count).
long long median(std::vector<long long> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

std::map<std::string, Timing> timingsOf(const std::vector<Try>& timed, int fastMs) {
    // Each fact's right answers' times, and its fluency folded from every timed try as the
    // child's memory folds it: the tries of one result (one time and name) read as one session,
    // a fact asked again after its miss there being no evidence.
    std::map<std::string, std::vector<long long>> rightTimes;
    std::map<std::string, FactMemory> memories;
    std::map<std::string, Timing> out;
    evidence::Reasks reasks;
    const Try* previous = nullptr;
    for (const Try& t : timed) {
        if (t.Of.Ms < 0) continue;
        if (!previous || previous->When != t.When || previous->Name != t.Name)
            reasks = evidence::Reasks();
        previous = &t;
        const bool reask = reasks.next(t.Of);
        const std::optional<Arithmetic> fact = factOf(t.Of.Key);
        if (!fact) continue;
        const std::string key = factKey(*fact);
        ++out[key].Timed;
        if (t.Of.Mark == Verdict::Right) rightTimes[key].push_back(t.Of.Ms);
        evidence::fold(memories[key], t.Of, reask, fastMs, dayOf(t.When));
    }
    for (auto& [key, timing] : out) {
        const auto times = rightTimes.find(key);
        timing.MedianMs = times == rightTimes.end() ? -1 : int(median(times->second));
        timing.Fast = memories[key].fluent();
    }
    return out;
}

Fluency fluencyOf(int tries, const Timing& t) {
    if (tries <= 0 && t.Timed == 0) return Fluency::NotSeen;
    return t.Fast ? Fluency::Fast : Fluency::Learning;
}

std::string digitsOf(const std::string& typed) {
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c >= '0' && c <= '9') {
            out += char(c);
            ++i;
        } else if (c == ' ' || c == '\t') {
            ++i;
        } else if (typed.compare(i, 3, "\xE3\x80\x80") == 0) { // an ideographic space
            i += 3;
        } else if (c == 0xEF && i + 2 < typed.size() &&
                   static_cast<unsigned char>(typed[i + 1]) == 0xBC &&
                   static_cast<unsigned char>(typed[i + 2]) >= 0x90 &&
                   static_cast<unsigned char>(typed[i + 2]) <= 0x99) { // ０ … ９
            out += char('0' + (static_cast<unsigned char>(typed[i + 2]) - 0x90));
            i += 3;
        } else {
            return {};
        }
    }
    return out;
}

Session::Session(std::vector<std::string> problems, Settings settings,
                 std::vector<std::string> fluent)
    : settings_(settings), queue_(std::move(problems)), again_(queue_.size(), false),
      fluent_(std::move(fluent)) {
    if (queue_.empty()) stage_ = Stage::Finished;
}

const std::string& Session::current() const {
    static const std::string none;
    return queue_.empty() ? none : queue_.front();
}

Problem Session::answer(const std::string& typed, int ms) {
    if (stage_ != Stage::Asking) return {};
    const std::string key = queue_.front();
    Problem p{.Key = key, .Typed = typed, .Answer = rightAnswerOf(key)};
    const std::string digits = digitsOf(typed);
    const bool inTime = ms >= 0 && ms <= TimeLimitMs;
    p.Mark = digits.empty() ? Verdict::Empty : digits == p.Answer ? Verdict::Right : Verdict::Wrong;
    if (!inTime && p.Mark == Verdict::Right) p.Mark = Verdict::Wrong;
    p.Ms = ms < 0 ? TimeLimitMs : ms;
    answers_.push_back(p);
    reasks_.push_back(reasksSeen_.next(p));
    if (p.Mark == Verdict::Right) {
        advance();
        return p;
    }
    stage_ = Stage::Copying;
    // Missed: asked again once, after three others. A problem later in the session that is
    // neither fluent nor itself asked again gives way, so the session keeps the length the
    // child was shown; where none can (near the end), the copy was the practice.
    if (again_.front()) return p;
    const size_t at = 4; // the current problem, then three others
    for (size_t i = queue_.size(); i-- > at;) {
        if (again_[i] || std::find(fluent_.begin(), fluent_.end(), queue_[i]) != fluent_.end())
            continue;
        queue_.erase(queue_.begin() + long(i));
        again_.erase(again_.begin() + long(i));
        queue_.insert(queue_.begin() + long(at), key);
        again_.insert(again_.begin() + long(at), true);
        break;
    }
    return p;
}

bool Session::copy(const std::string& typed) {
    if (stage_ != Stage::Copying || digitsOf(typed) != rightAnswerOf(queue_.front())) return false;
    advance();
    return true;
}

void Session::advance() {
    queue_.erase(queue_.begin());
    again_.erase(again_.begin());
    stage_ = queue_.empty() ? Stage::Finished : Stage::Asking;
}

int Session::right() const {
    return int(std::count_if(answers_.begin(), answers_.end(),
                             [](const Problem& p) { return p.Mark == Verdict::Right; }));
}

int Session::fast() const {
    int n = 0;
    for (size_t i = 0; i < answers_.size(); ++i)
        if (!reasks_[i] &&
            evidence::speedOf(answers_[i], settings_.FastMs) == evidence::Speed::Fast)
            ++n;
    return n;
}

} // namespace learning::review
