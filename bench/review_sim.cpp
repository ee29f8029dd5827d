// Does ふくしゅう teach the 九九 better than the 九九 sheet? 200 simulated second-graders practise
// five minutes a day for 30 days, once with the sheet's mixed orders (九九, ﾚﾍﾞﾙ２) and once with
// ふくしゅう, then rest 30 days; the table gives how many of the 81 facts each child answers fast
// on day 0, day 30 and day 60, and how many problems the 30 days asked.
//
// The children do not remember the way our scheduler assumes. Their memory is ACT-R's
// declarative memory with activation-dependent decay (Pavlik & Anderson 2005, "Practice and
// forgetting effects on vocabulary memory: an activation-based model of the spacing effect",
// Cognitive Science 29(4)): a fact's activation is m = ln Σ tᵢ^(−dᵢ) over its practices, each
// practice decaying with dᵢ = c·e^(mᵢ) + a, mᵢ the activation when it happened; recall succeeds
// with P = 1 / (1 + e^((τ − m)/s)) and takes F·e^(−m) plus a fixed time to perceive and type.
// Time away from practice counts only h of its length. A child who forgot along FSRS's own curve
// would make ふくしゅう's win a foregone conclusion; this model was fitted to people learning
// vocabulary, not to our scheduler.
//
// Days 0 … 29 are practice days; "day 30" is the next day at practice time, "day 60" thirty days
// after that.
//
// Plain C++ over the learning code; one fixed seed, so the table is the same on every run.
#include "learning/review.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

namespace review = learning::review;

// ---- The memory model ----------------------------------------------------------------------
// Pavlik & Anderson's fitted values.
constexpr double DecayScale = 0.217;     // c
constexpr double DecayIntercept = 0.177; // a
constexpr double Threshold = -0.704;     // τ
constexpr double Noise = 0.255;          // s
constexpr double OutsideTime = 0.025;    // h: a second away from practice counts this much
// Our own choices. F: with F = 1.5 s and a 1.2 s fixed time, an answer at the activation that
// gives P = 0.9 takes about 3 s, so "known" and "fast" mean nearly the same thing; the longest
// answer a recall can take (F·e^(−τ) + fixed) is about 4.2 s, a slow but plausible child.
constexpr double LatencyScale = 1.5; // F, seconds
constexpr double FixedSeconds = 1.2; // reading the problem, typing one or two digits and Enter
// Per child: τ and a drawn around the fitted values, so some children need more practice and
// forget faster than others.
constexpr double ThresholdSpread = 0.15; // sd of the child's τ
constexpr double DecaySpread = 0.02;     // sd of the child's a, kept within 0.12 … 0.25

// ---- Practice time -------------------------------------------------------------------------
constexpr double DaySeconds = 86400;
constexpr double PracticeSeconds = 300; // five minutes a day; a started problem is finished
constexpr double PerProblemSeconds = 1.5; // to the next box, or ふくしゅう's ○ (0.6 s) and the next
constexpr double ZeroRuleSeconds = 0.5; // 0×n and n×0 on the sheet: a rule, not a memory
constexpr double SheetSeconds = 10;     // かいし and さいてん pressed, the score looked at
constexpr double ReadSeconds = 1.5;     // reading one red correction / the shown answer
constexpr double SessionSeconds = 5;    // starting a ふくしゅう session and its closing screen
constexpr int Days = 30, RestDays = 30, Children = 200;
constexpr double FirstDay = 20000;         // local days since 1970 of day 0 (a whole day)
constexpr double PracticeHour = 16.0 / 24; // practice starts at 16:00
constexpr std::uint64_t Seed = 20250611;

// The fast criterion for a fact: recalled with probability ≥ 0.9, and the answer at the fact's
// activation (no noise) typed within 3 s, the window's own fast limit.
constexpr double FastRecall = 0.9;
constexpr double FastLimitSeconds = review::DefaultFastMs / 1000.0;

// Deterministic on every standard library: the engine is fully specified, the distributions
// are ours.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}
    double uniform() { return double(engine_() >> 11) * 0x1.0p-53; } // [0, 1)
    int below(int n) { return std::min(n - 1, int(uniform() * n)); }
    double normal() {
        const double u = 1 - uniform(), v = uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
    }
    // Logistic noise of scale s: ACT-R's transient activation noise.
    double logistic(double s) {
        const double u = std::clamp(uniform(), 1e-12, 1 - 1e-12);
        return s * std::log(u / (1 - u));
    }

private:
    std::mt19937_64 engine_;
};

constexpr int Facts = 81;
int factIndex(int a, int b) {
    return (a - 1) * 9 + (b - 1); // the order of review::factsOf(TimesTable): by 段
}

// One child: the practices of each fact, on a psychological clock (seconds, with time away
// from practice shrunk by h).
class Child {
public:
    double Tau = Threshold;    // this child's τ
    double A = DecayIntercept; // this child's a
    int HeadStart = 0;         // extra lessons before day 0, 0 … 3

    struct Recall {
        bool Recalled;
        double Seconds; // from the problem shown to the answer typed
    };

    double activation(int f, double now) const { return activationOf(traces_[size_t(f)], now); }
    // A practice: recalled, or the right answer seen after a miss.
    void practise(int f, double now) {
        auto& t = traces_[size_t(f)];
        const double m = activationOf(t, now);
        t.push_back({now, DecayScale * std::exp(m) + A});
    }
    // An attempt at recall now. A miss takes as long as retrieval takes to fail, F·e^(−τ).
    Recall attempt(int f, double now, Rng& rng) const {
        const double m = activation(f, now) + rng.logistic(Noise);
        if (m > Tau) return {true, FixedSeconds + LatencyScale * std::exp(-m)};
        return {false, FixedSeconds + LatencyScale * std::exp(-Tau)};
    }
    double recallAt(double m) const { return 1 / (1 + std::exp((Tau - m) / Noise)); }
    bool fast(int f, double now) const {
        const double m = activation(f, now);
        return recallAt(m) >= FastRecall &&
               FixedSeconds + LatencyScale * std::exp(-m) <= FastLimitSeconds;
    }
    int fastCount(double now) const {
        int n = 0;
        for (int f = 0; f < Facts; ++f)
            n += fast(f, now);
        return n;
    }
    // How many of the 81 facts the child would recall now, on average: Σ P(recall). Unlike the
    // fast count it still tells two children apart when both have fallen below the criterion.
    double expectedRecalled(double now) const {
        double n = 0;
        for (int f = 0; f < Facts; ++f)
            n += recallAt(activation(f, now));
        return n;
    }

private:
    struct Trace {
        double At, Decay;
    };
    static double activationOf(const std::vector<Trace>& traces, double now) {
        double sum = 0;
        for (const Trace& t : traces)
            sum += std::pow(std::max(now - t.At, 0.5), -t.Decay);
        return sum > 0 ? std::log(sum) : -HUGE_VAL;
    }
    std::vector<std::vector<Trace>> traces_ = std::vector<std::vector<Trace>>(Facts);
};

// What a second-grader brings from school (our choice): one lesson a day on the days before
// day 0, each practising a fact once. The 九九 are met by 段: the 1 段 most, then the 2 and 5 段
// (taught first), then the 3 and 4 段; the 6 … 9 段 are new. The turned-round fact (7×2 for
// 2×7) gets half of its partner's lessons. HeadStart (0 … 3) adds lessons to all but the new.
int lessonsOfRow(int row, int headStart) {
    switch (row) {
    case 1:
        return 10 + 2 * headStart;
    case 2:
    case 5:
        return 3 + 2 * headStart;
    case 3:
    case 4:
        return headStart;
    default:
        return 0;
    }
}
int lessonsBefore(int a, int b, int headStart) {
    return std::max(lessonsOfRow(a, headStart), lessonsOfRow(b, headStart) / 2);
}

Child makeChild(int index) {
    Rng rng(Seed * 0x9E3779B97F4A7C15ULL + std::uint64_t(index));
    Child c;
    c.Tau = Threshold + ThresholdSpread * rng.normal();
    c.A = std::clamp(DecayIntercept + DecaySpread * rng.normal(), 0.12, 0.25);
    c.HeadStart = rng.below(4);
    return c;
}

// The psychological clock: practice time counts whole, time away h of it.
struct Clock {
    double DayStart = 1e7; // psychological time when today's practice starts
    // Day d's practice took `used` seconds; to the next day's start.
    void nextDay(double used) { DayStart += used + OutsideTime * (DaySeconds - used); }
    double restDays(int days) const { return DayStart + OutsideTime * days * DaySeconds; }
};

void schoolLessons(Child& c, const Clock& clock) {
    int most = 0;
    for (int a = 1; a <= 9; ++a)
        for (int b = 1; b <= 9; ++b)
            most = std::max(most, lessonsBefore(a, b, c.HeadStart));
    for (int back = most; back >= 1; --back) {
        const double at = clock.DayStart - OutsideTime * back * DaySeconds;
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                if (lessonsBefore(a, b, c.HeadStart) >= back) c.practise(factIndex(a, b), at);
    }
}

struct Outcome {
    double Fast0 = 0, Fast30 = 0, Fast60 = 0;
    double Recalled30 = 0, Recalled60 = 0; // Σ P(recall)
    // Answers given in the 30 days, and those of them on one of the 81 facts (the sheet also
    // asks 0×n and n×0).
    double Problems = 0, Table = 0;
};

// ---- (a) The 九九 sheet, mixed orders ------------------------------------------------------
// As the sheet draws them: four of the nine fixed digit orders, each drawn uniformly (1 … 9),
// for column A's green, column B's green, column A's yellow and column B's yellow numbers; row
// r of a column asks green[r] × yellow[r]. The child answers column A top to bottom, then B.
constexpr int DigitOrders[9][10] = {
    {1, 3, 5, 7, 9, 0, 2, 4, 6, 8}, {2, 5, 8, 0, 3, 6, 9, 1, 4, 7}, {3, 7, 1, 5, 9, 0, 4, 8, 6, 2},
    {4, 9, 0, 5, 1, 6, 2, 7, 3, 8}, {5, 7, 9, 1, 3, 4, 6, 8, 0, 2}, {6, 9, 1, 4, 7, 2, 5, 8, 0, 3},
    {7, 1, 5, 9, 0, 4, 8, 6, 2, 3}, {8, 0, 5, 1, 6, 2, 7, 3, 9, 4}, {9, 2, 5, 7, 0, 1, 3, 4, 6, 8},
};

std::vector<std::pair<int, int>> drawSheet(Rng& rng) {
    const int greenA = rng.below(9), greenB = rng.below(9);
    const int yellowA = rng.below(9), yellowB = rng.below(9);
    std::vector<std::pair<int, int>> items;
    for (int r = 0; r < 10; ++r)
        items.push_back({DigitOrders[greenA][r], DigitOrders[yellowA][r]});
    for (int r = 0; r < 10; ++r)
        items.push_back({DigitOrders[greenB][r], DigitOrders[yellowB][r]});
    return items;
}

// One day's five minutes of sheets; returns the seconds used. A miss is learnt from only when
// the graded sheet shows its correction; a sheet the five minutes cut short is graded as it is.
double sheetDay(Child& c, double start, Rng& rng, Outcome& o) {
    double t = 0;
    while (t < PracticeSeconds) {
        const auto items = drawSheet(rng);
        t += SheetSeconds / 2;
        std::vector<int> missed;
        for (const auto& [a, b] : items) {
            if (t >= PracticeSeconds) break; // time is up: the sheet is graded as it stands
            ++o.Problems;
            if (a == 0 || b == 0) {
                t += FixedSeconds + ZeroRuleSeconds + PerProblemSeconds;
                continue;
            }
            ++o.Table;
            const int f = factIndex(a, b);
            const Child::Recall r = c.attempt(f, start + t, rng);
            if (r.Recalled)
                c.practise(f, start + t);
            else
                missed.push_back(f);
            t += r.Seconds + PerProblemSeconds;
        }
        t += SheetSeconds / 2;
        for (int f : missed) {
            t += ReadSeconds;
            c.practise(f, start + t);
        }
    }
    return t;
}

// ---- (b) ふくしゅう --------------------------------------------------------------------------
// As the window runs it: plan() for each session, Session asks, every answer folded into the
// memory at once (learning::evidence), a miss copied; a session that ends early is followed by
// another.
struct Review {
    std::vector<review::FactMemory> Memories;
    std::map<std::string, int> Index;
    Review() {
        const auto& keys = review::factsOf(review::Set::TimesTable);
        for (int i = 0; i < int(keys.size()); ++i) {
            Memories.push_back({.Key = keys[size_t(i)]});
            Index[keys[size_t(i)]] = i;
        }
    }
};

double reviewDay(Child& c, Review& rv, int day, double start, Rng& rng, Outcome& o) {
    const review::Settings settings;
    const auto localDay = [day](double t) {
        return FirstDay + day + PracticeHour + t / DaySeconds;
    };
    double t = 0;
    while (t < PracticeSeconds) {
        t += SessionSeconds;
        std::vector<std::string> fluent;
        for (const review::FactMemory& m : rv.Memories)
            if (m.fluent()) fluent.push_back(m.Key);
        review::Session s(review::plan(review::Set::TimesTable, rv.Memories, localDay(t), settings),
                          settings, std::move(fluent));
        if (s.stage() == review::Session::Stage::Finished) break;
        while (s.stage() != review::Session::Stage::Finished && t < PracticeSeconds) {
            const std::string key = s.current();
            const int f = rv.Index.at(key);
            const std::string right = review::rightAnswerOf(key);
            const Child::Recall r = c.attempt(f, start + t, rng);
            const double shown = t;
            // A miss types a near answer; one as good as another to the session.
            const learning::Problem p =
                s.answer(r.Recalled ? right : std::to_string(std::stoi(right) + 1),
                         int(std::lround(r.Seconds * 1000)));
            t += r.Seconds;
            learning::evidence::fold(rv.Memories[size_t(f)], p, s.reasks().back(), settings.FastMs,
                                     localDay(t));
            ++o.Problems;
            ++o.Table;
            if (s.stage() == review::Session::Stage::Copying) {
                t += ReadSeconds + FixedSeconds;
                c.practise(f, start + t);
                s.copy(right);
            } else {
                c.practise(f, start + shown);
            }
            t += PerProblemSeconds;
        }
    }
    return t;
}

enum class Method { Sheet, Review };

Outcome simulate(int index, Method method) {
    Child c = makeChild(index);
    Clock clock;
    schoolLessons(c, clock);
    Rng rng(Seed + 1000003ULL * std::uint64_t(index) + (method == Method::Review ? 1 : 0));
    Review rv;
    Outcome o;
    o.Fast0 = c.fastCount(clock.DayStart);
    for (int day = 0; day < Days; ++day) {
        const double used = method == Method::Sheet ? sheetDay(c, clock.DayStart, rng, o)
                                                    : reviewDay(c, rv, day, clock.DayStart, rng, o);
        clock.nextDay(used);
    }
    // Day 30 at practice time, the day after the last practice; day 60 thirty days on.
    o.Fast30 = c.fastCount(clock.DayStart);
    o.Recalled30 = c.expectedRecalled(clock.DayStart);
    o.Fast60 = c.fastCount(clock.restDays(RestDays));
    o.Recalled60 = c.expectedRecalled(clock.restDays(RestDays));
    return o;
}

struct Summary {
    double Mean, Sd, P10, P90;
};
Summary summarise(std::vector<double> v) {
    double sum = 0, squares = 0;
    for (double x : v)
        sum += x;
    const double mean = sum / double(v.size());
    for (double x : v)
        squares += (x - mean) * (x - mean);
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) { return v[size_t(std::lround(q * double(v.size() - 1)))]; };
    return {mean, std::sqrt(squares / double(v.size() - 1)), at(0.1), at(0.9)};
}
std::string cell(const Summary& s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ± %.1f (%.0f–%.0f)", s.Mean, s.Sd, s.P10, s.P90);
    return buf;
}

} // namespace

int main() {
    const char* names[] = {"九九 sheet (mixed orders)", "ふくしゅう"};
    std::vector<Outcome> results[2];
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < Children; ++i)
            results[m].push_back(simulate(i, Method(m)));

    struct Column {
        const char* Title;
        double Outcome::*Field;
    };
    const Column columns[] = {
        {"fast, day 0", &Outcome::Fast0},           {"fast, day 30", &Outcome::Fast30},
        {"fast, day 60", &Outcome::Fast60},         {"recalled, day 30", &Outcome::Recalled30},
        {"recalled, day 60", &Outcome::Recalled60}, {"problems in 30 days", &Outcome::Problems},
        {"of them 1×1 … 9×9", &Outcome::Table},
    };
    std::printf("%d children, %d days of %.0f minutes, then %d days without practice. Fast: "
                "P(recall) >= %.1f and the answer at the fact's activation within %.0f s. "
                "Recalled: the expected number of the 81 facts recalled, Σ P(recall). "
                "Mean ± sd (10th–90th percentile).\n\n| method |",
                Children, Days, PracticeSeconds / 60, RestDays, FastRecall, FastLimitSeconds);
    for (const Column& c : columns)
        std::printf(" %s |", c.Title);
    std::printf("\n|---|");
    for (size_t i = 0; i < std::size(columns); ++i)
        std::printf("---|");
    std::printf("\n");
    const auto row = [&columns](const char* name, const auto& value) {
        std::printf("| %s |", name);
        for (const Column& c : columns) {
            std::vector<double> v;
            for (int i = 0; i < Children; ++i)
                v.push_back(value(i, c.Field));
            std::printf(" %s |", cell(summarise(v)).c_str());
        }
        std::printf("\n");
    };
    for (int m = 0; m < 2; ++m)
        row(names[m], [&](int i, double Outcome::*f) { return results[m][size_t(i)].*f; });
    // The same children both ways: the paired difference is the comparison that counts.
    row("ふくしゅう − sheet, same child", [&](int i, double Outcome::*f) {
        return results[1][size_t(i)].*f - results[0][size_t(i)].*f;
    });
}
