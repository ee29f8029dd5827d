#include "learning/review.h"

#include "learning/local_time.h"
#include "learning/problem_key.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace learning::review {

namespace {

std::vector<std::string> makeFacts(Set s) {
    std::vector<std::string> out;
    switch (s) {
    case Set::TimesTable:
        for (int a = 1; a <= 9; ++a)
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
    return elapsedDays(m.LastDay, day) >= fsrs::intervalDays(m.Memory.Stability);
}

std::vector<std::string> plan(Set s, const std::vector<FactMemory>& memories, double day,
                              const Settings& settings) {
    const int n = std::clamp(settings.Problems, FewestProblems, MostProblems);
    std::map<std::string, const FactMemory*> known;
    for (const FactMemory& m : memories)
        if (m.seen()) known[m.Key] = &m;

    // Due facts, the least likely recalled first (a missed one before any other); new facts in
    // the set's order; facts answered fast, the longest unasked first; the rest still learning,
    // the least likely recalled first.
    std::vector<const FactMemory*> dueFacts, fastFacts, learning;
    std::vector<std::string> fresh;
    for (const std::string& key : factsOf(s)) {
        const auto it = known.find(key);
        if (it == known.end()) {
            if (int(fresh.size()) < MostNew) fresh.push_back(key);
            continue;
        }
        const FactMemory* m = it->second;
        if (due(*m, day))
            dueFacts.push_back(m);
        else if (m->fast())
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

    // At least one in three a fact answered fast, when the child has such facts.
    const int rehearsal = std::min<int>(int(fastFacts.size()), (n + 2) / 3);
    std::vector<std::string> work;
    for (const FactMemory* m : dueFacts)
        work.push_back(m->Key);
    for (const std::string& key : fresh)
        work.push_back(key);
    for (const FactMemory* m : learning)
        work.push_back(m->Key);
    if (int(work.size()) > n - rehearsal) work.resize(size_t(n - rehearsal));
    std::vector<std::string> easy;
    for (int i = 0; i < rehearsal; ++i)
        easy.push_back(fastFacts[size_t(i)]->Key);
    // Room left: more of the facts answered fast (the longest unasked first, so they too come
    // round); with none left, the facts being learnt are asked again, each after the others (a
    // child just starting meets its few new facts several times). A simulated class learnt more
    // from the wider mix than from second askings within one session.
    for (size_t i = easy.size(); i < fastFacts.size() && int(work.size() + easy.size()) < n; ++i)
        easy.push_back(fastFacts[i]->Key);
    const size_t unique = work.size();
    for (size_t i = 0; unique > 0 && int(work.size() + easy.size()) < n; ++i)
        work.push_back(work[i % unique]);

    // Spread the rehearsal among the work: a fast fact after every two others where they last.
    std::vector<std::string> out;
    size_t w = 0, e = 0;
    while (w < work.size() || e < easy.size()) {
        for (int k = 0; k < 2 && w < work.size(); ++k)
            out.push_back(work[w++]);
        if (e < easy.size()) out.push_back(easy[e++]);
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
    // Every timed answer of a fact, a wrong one as slower than any (a fact missed half the time
    // is not fast), and its right ones' times.
    std::map<std::string, std::pair<std::vector<long long>, std::vector<long long>>> times;
    for (const Try& t : timed) {
        const std::optional<Arithmetic> fact = factOf(t.Of.Key);
        if (!fact || t.Of.Ms < 0) continue;
        auto& [all, right] = times[factKey(*fact)];
        const bool isRight = t.Of.Mark == Verdict::Right;
        all.push_back(isRight ? t.Of.Ms : std::numeric_limits<int>::max());
        if (isRight) right.push_back(t.Of.Ms);
    }
    std::map<std::string, Timing> out;
    for (const auto& [key, both] : times)
        out[key] = {.Timed = int(both.first.size()),
                    .MedianMs = both.second.empty() ? -1 : int(median(both.second)),
                    .Fast = median(both.first) <= fastMs};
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

Session::Session(std::vector<std::string> problems, Settings settings)
    : settings_(settings), queue_(std::move(problems)), again_(queue_.size(), false) {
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
    ratings_.push_back(rate(p.Mark, p.Ms, settings_.FastMs));
    if (p.Mark == Verdict::Right) {
        advance();
        return p;
    }
    // Missed: asked again after three others (or as many as are left), the session keeping
    // its length where a later problem that is not itself a second asking can give way.
    const size_t at = std::min<size_t>(queue_.size(), 4);
    queue_.insert(queue_.begin() + long(at), key);
    again_.insert(again_.begin() + long(at), true);
    if (done() + int(queue_.size()) - 1 >
        std::clamp(settings_.Problems, FewestProblems, MostProblems))
        for (size_t i = queue_.size(); i-- > at + 1;)
            if (!again_[i]) {
                queue_.erase(queue_.begin() + long(i));
                again_.erase(again_.begin() + long(i));
                break;
            }
    stage_ = Stage::Copying;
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
    return int(std::count_if(ratings_.begin(), ratings_.end(), [](fsrs::Rating r) {
        return r == fsrs::Rating::Good || r == fsrs::Rating::Easy;
    }));
}

} // namespace learning::review
