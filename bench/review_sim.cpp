// Does ふくしゅう teach the 九九 better than the other ways the program offers, or than plain
// flashcards? Simulated second-graders practise five minutes a day for 30 days in one of four
// arms, then rest 30 days:
//   - ふくしゅう: the real plan(), Session and evidence::fold, as the window runs them;
//   - flashcards: the 81 facts in a shuffled deck, dealt again when done, timed and with the same
//     feedback (a miss shows the right answer, which is copied);
//   - the 九九 sheet at ﾚﾍﾞﾙ１: its pages of two 段 in order (1 and 2, 3 and 4 … 9 and 10), from
//     the first page each day and again after the last, as its instructions say;
//   - the 九九 sheet at ﾚﾍﾞﾙ２: four of the nine fixed digit orders drawn for each sheet.
// Each child is simulated in every arm, from the same start. The tables give, for day 30 (the day
// after the last practice) and day 60, the facts each child answers fluently and the facts she
// recalls, for all children and for each third by a pre-test on day 0.
//
// The children do not remember the way the scheduler assumes (FSRS). Two learner models of other
// families, each in its own section below with its parameters and where they come from:
//   (a) ACT-R's declarative memory (Pavlik & Anderson 2005): one trace per practice, each decaying
//       with a power law whose rate rises with the activation at the time; the spacing effect
//       comes from that. No strategy but recall: a fact not recalled is a miss.
//   (b) Siegler & Shrager's distribution of associations (1984; Siegler 1988 for multiplication):
//       each fact is associated with several answers; a child retrieves one in proportion to its
//       strength and states it if it clears her confidence criterion, or else counts up the 段
//       (slow, usually right). Every stated answer strengthens its own association. No spacing
//       effect, only practice and our added decay.
//
// The scheduler's named constants (learning/review.h) may be tuned with review_sim_tune, a build
// of this file in which they are variables, on TuningSeeds; the tables report ReportSeeds only.
//
// Plain C++ over the learning code; fixed seeds, so the tables are the same on every run.
#include "learning/evidence.h"
#include "learning/problem_key.h"
#include "learning/review.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

namespace review = learning::review;

// ---- Practice time (our choices, shared by both models) -------------------------------------
constexpr double DaySeconds = 86400;
constexpr double PracticeSeconds = 300;   // five minutes a day; a started problem is finished
constexpr double PerProblemSeconds = 1.5; // to the next box, or the window's ○ and the next card
constexpr double FixedSeconds = 1.2;      // reading the problem, typing the digits and Enter
constexpr double RuleSeconds = 0.5;       // 0×n, n×0 and 10×n on the sheet: a rule, not a memory
constexpr double SheetSeconds = 10;       // かいし or つぎのページ, さいてん, the score looked at
constexpr double ReadSeconds = 1.5;       // reading one red correction / the shown answer
constexpr double SessionSeconds = 5;      // starting a session (or the cards) and its last screen
constexpr double TimeLimitSeconds = review::TimeLimitMs / 1000.0; // the window's; sheets have none
constexpr int Days = 30, RestDays = 30;
constexpr double FirstDay = 20000;         // local days since 1970 of day 0 (a whole day)
constexpr double PracticeHour = 16.0 / 24; // practice starts at 16:00

// What the tables count. Fluent: the right answer within 3 s with probability at least 0.9 (the
// window's default limit; fixed here whatever the scheduler's knobs say). Recalled: the expected
// number of the 81 facts retrieved from memory, Σ P(recall); a fact counted out is not recalled.
constexpr double FluentSeconds = 3.0, FluentChance = 0.9;

// ---- Seeds ----------------------------------------------------------------------------------
constexpr std::uint64_t ReportSeeds[] = {20250611, 20250612, 20250613};
constexpr std::uint64_t TuningSeeds[] = {31337, 31338};
constexpr int ChildrenPerSeed = 200;

// Deterministic on every standard library: the standard fixes the engine's output, the distributions
// are ours.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}
    double uniform() { return double(engine_() >> 11) * 0x1.0p-53; } // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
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
std::uint64_t mix(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL + (a << 6) + (a >> 2));
    x ^= x >> 31;
    return x * 0xBF58476D1CE4E5B9ULL;
}

constexpr int Facts = 81;
int factIndex(int a, int b) { return (a - 1) * 9 + (b - 1); }
int firstOf(int f) { return f / 9 + 1; }
int secondOf(int f) { return f % 9 + 1; }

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
int lessonsBefore(int f, int headStart) {
    return std::max(lessonsOfRow(firstOf(f), headStart), lessonsOfRow(secondOf(f), headStart) / 2);
}

// One answer: whether it was right, whether the child stated an answer at all (a count the
// window's time limit cut short is none), and how long it took.
struct Answer {
    bool Right = false, Stated = true;
    double Seconds = 0;
    int Value = 0; // the number stated, where the model says which
};

// A simulated child. Times are (day, seconds into that day's practice); days after the last
// practice day are read at their start.
class Learner {
public:
    virtual ~Learner() = default;
    // An answer to fact f. `countOn`: the item just above on the sheet is the same 段 one step
    // lower and was answered right, so counting needs one step.
    virtual Answer attempt(int f, int day, double t, bool countOn, Rng& rng) = 0;
    // The child's own answer, given at t (when the problem was shown).
    virtual void answered(int f, const Answer& a, int day, double t) = 0;
    // The right answer read (a sheet's correction) or copied (the window's).
    virtual void shown(int f, int day, double t) = 0;
    // Today's practice took `used` seconds.
    virtual void dayDone(double /*used*/) {}
    virtual double recall(int f, int day) const = 0;
    virtual bool fluent(int f, int day) const = 0;
};

// ---- (a) ACT-R --------------------------------------------------------------------------------
// Pavlik & Anderson 2005, "Practice and forgetting effects on vocabulary memory: an
// activation-based model of the spacing effect", Cognitive Science 29(4): activation
// m = ln Σ tᵢ^(−dᵢ) over the practices, dᵢ = c·e^(mᵢ) + a with mᵢ the activation when practice i
// happened; recall succeeds with P = 1 / (1 + e^((τ − m)/s)) and takes F·e^(−m) plus a fixed time;
// a failed retrieval takes F·e^(−τ). Time away from practice counts only h of its length.
// Their fitted values:
constexpr double DecayScale = 0.217;     // c
constexpr double DecayIntercept = 0.177; // a
constexpr double Threshold = -0.704;     // τ
constexpr double Noise = 0.255;          // s
constexpr double OutsideTime = 0.025;    // h
// Our choices. F: with 1.5 s, an answer at the activation that gives P = 0.9 takes about 3 s
// with the fixed time, so fluent and known mean nearly the same; the slowest recall is ~4.2 s.
constexpr double LatencyScale = 1.5;     // F, seconds
constexpr double ThresholdSpread = 0.15; // sd of the child's τ
constexpr double DecaySpread = 0.02;     // sd of the child's a, kept within 0.12 … 0.25

class ActR final : public Learner {
public:
    ActR(std::uint64_t seed, int index) {
        Rng rng(mix(seed, std::uint64_t(index) * 2 + 0));
        tau_ = Threshold + ThresholdSpread * rng.normal();
        a_ = std::clamp(DecayIntercept + DecaySpread * rng.normal(), 0.12, 0.25);
        const int headStart = rng.below(4);
        int most = 0;
        for (int f = 0; f < Facts; ++f)
            most = std::max(most, lessonsBefore(f, headStart));
        for (int back = most; back >= 1; --back)
            for (int f = 0; f < Facts; ++f)
                if (lessonsBefore(f, headStart) >= back) practise(f, clock(-back, 0));
    }
    Answer attempt(int f, int day, double t, bool, Rng& rng) override {
        const double m = activation(f, clock(day, t)) + rng.logistic(Noise);
        if (m > tau_) return {true, true, FixedSeconds + LatencyScale * std::exp(-m)};
        return {false, true, FixedSeconds + LatencyScale * std::exp(-tau_)};
    }
    void answered(int f, const Answer& a, int day, double t) override {
        if (a.Right) practise(f, clock(day, t));
    }
    void shown(int f, int day, double t) override { practise(f, clock(day, t)); }
    void dayDone(double used) override { practised_.push_back(practised_.back() + used); }
    double recall(int f, int day) const override { return recallAt(activation(f, clock(day, 0))); }
    bool fluent(int f, int day) const override {
        const double m = activation(f, clock(day, 0));
        return recallAt(m) >= FluentChance &&
               FixedSeconds + LatencyScale * std::exp(-m) <= FluentSeconds;
    }

private:
    struct Trace {
        double At, Decay;
    };
    // The psychological clock: practice time counts whole, time away h of it.
    double clock(int day, double t) const {
        const double before = day <= 0 ? 0 : practised_[size_t(std::min<int>(day, int(practised_.size()) - 1))];
        const double real = day * DaySeconds + t;
        return 1e7 + OutsideTime * real + (1 - OutsideTime) * (before + t);
    }
    double activation(int f, double now) const {
        double sum = 0;
        for (const Trace& t : traces_[size_t(f)])
            sum += std::pow(std::max(now - t.At, 0.5), -t.Decay);
        return sum > 0 ? std::log(sum) : -HUGE_VAL;
    }
    void practise(int f, double now) {
        const double m = activation(f, now);
        traces_[size_t(f)].push_back({now, DecayScale * std::exp(m) + a_});
    }
    double recallAt(double m) const { return 1 / (1 + std::exp((tau_ - m) / Noise)); }

    double tau_ = Threshold, a_ = DecayIntercept;
    std::vector<double> practised_{0}; // practice seconds before each day
    std::vector<std::vector<Trace>> traces_ = std::vector<std::vector<Trace>>(Facts);
};

// ---- (b) Distribution of associations ---------------------------------------------------------
// Siegler & Shrager 1984, "Strategy choices in addition and subtraction: how do children know
// what to do?"; Siegler 1988, "Strategy choice procedures and the development of multiplication
// skill" (J. Exp. Psychol.: General 117). From them: each problem is associated with several
// answers; on each try the child sets a confidence criterion drawn from her own range, retrieves
// an answer with probability proportional to its strength and states it if its strength clears
// the criterion, retrying up to her search length; failing that she uses a back-up strategy
// (for multiplication, adding the 段 up: slow, seconds per step, sometimes wrong). Every stated
// answer strengthens its association, a right one twice as much as a wrong one.
// Ours: the numbers below, the candidate wrong answers (the neighbouring products in the table
// and the sum, the errors Siegler reports most), and forgetting, which the original lacks: every
// strength decays as e^(−days/ForgetDays), so 30 days' rest lowers it by e^(−1).
constexpr double RightIncrement = 0.05;     // a stated right answer (a wrong one: half)
constexpr double WrongStart = 0.05;         // each wrong candidate's strength before school
constexpr double ForgetDays = 30;           // e-folding time of every strength
constexpr double RetrievalSeconds = 0.4;    // one retrieval, stated or rejected
constexpr double CountErrorPerStep = 0.03;  // a step of adding the 段 that slips
// Per child, drawn uniformly: her criterion range, search length and counting speed, and how
// much one answer teaches her (a log-normal factor).
constexpr double CriterionLowFrom = 0.1, CriterionLowTo = 0.4;
constexpr double CriterionWidthFrom = 0.2, CriterionWidthTo = 0.6;
constexpr int SearchFrom = 1, SearchTo = 3;
constexpr double StepFrom = 0.8, StepTo = 1.6; // seconds for one step of counting
constexpr double LearningSpread = 0.3;         // sd of the log of her learning factor

class Associations final : public Learner {
public:
    Associations(std::uint64_t seed, int index) {
        Rng rng(mix(seed, std::uint64_t(index) * 2 + 1));
        low_ = rng.uniform(CriterionLowFrom, CriterionLowTo);
        high_ = low_ + rng.uniform(CriterionWidthFrom, CriterionWidthTo);
        search_ = SearchFrom + rng.below(SearchTo - SearchFrom + 1);
        step_ = rng.uniform(StepFrom, StepTo);
        learning_ = std::exp(LearningSpread * rng.normal());
        const int headStart = rng.below(4);
        for (int f = 0; f < Facts; ++f) {
            Fact& x = facts_[size_t(f)];
            const int a = firstOf(f), b = secondOf(f);
            x.Answers.push_back({a * b, 0.0});
            for (int w : {a * (b - 1), a * (b + 1), (a - 1) * b, (a + 1) * b, a + b})
                if (w > 0 && w != a * b &&
                    std::none_of(x.Answers.begin(), x.Answers.end(),
                                 [w](const Candidate& c) { return c.Value == w; }))
                    x.Answers.push_back({w, WrongStart});
            x.At = -double(lessonsBefore(f, headStart)) - 1;
            for (int back = lessonsBefore(f, headStart); back >= 1; --back)
                strengthen(f, a * b, -back);
        }
    }
    Answer attempt(int f, int day, double t, bool countOn, Rng& rng) override {
        Fact& x = decayed(f, day + t / DaySeconds);
        const double criterion = rng.uniform(low_, high_);
        double total = 0;
        for (const Candidate& c : x.Answers)
            total += c.Strength;
        for (int k = 1; k <= search_; ++k) {
            double pick = rng.uniform() * total;
            size_t j = 0;
            while (j + 1 < x.Answers.size() && pick >= x.Answers[j].Strength)
                pick -= x.Answers[j++].Strength;
            if (x.Answers[j].Strength >= criterion)
                return {x.Answers[j].Value == x.Answers[0].Value, true,
                        FixedSeconds + k * RetrievalSeconds, x.Answers[j].Value};
        }
        const int a = firstOf(f), b = secondOf(f), steps = countOn ? 1 : b;
        const double seconds = FixedSeconds + search_ * RetrievalSeconds + steps * step_;
        if (rng.uniform() < std::pow(1 - CountErrorPerStep, steps)) return {true, true, seconds, a * b};
        // A slip lands on the next product up or down the 段.
        const int off = b == 1 || rng.uniform() < 0.5 ? b + 1 : b - 1;
        return {false, true, seconds, a * off};
    }
    void answered(int f, const Answer& a, int day, double t) override {
        if (!a.Stated) return;
        strengthen(f, a.Right ? firstOf(f) * secondOf(f) : a.Value, day + t / DaySeconds);
    }
    void shown(int f, int day, double t) override {
        strengthen(f, firstOf(f) * secondOf(f), day + t / DaySeconds);
    }
    double recall(int f, int day) const override { return chances(f, day).Retrieved; }
    bool fluent(int f, int day) const override { return chances(f, day).Fast >= FluentChance; }

private:
    struct Candidate {
        int Value;
        double Strength;
    };
    struct Fact {
        std::vector<Candidate> Answers; // the right one first
        double At = 0;                  // the day its strengths were last brought up to date
    };
    Fact& decayed(int f, double day) {
        Fact& x = facts_[size_t(f)];
        const double k = std::exp(-std::max(0.0, day - x.At) / ForgetDays);
        for (Candidate& c : x.Answers)
            c.Strength *= k;
        x.At = std::max(x.At, day);
        return x;
    }
    void strengthen(int f, int value, double day) {
        Fact& x = decayed(f, day);
        const bool right = value == x.Answers[0].Value;
        auto it = std::find_if(x.Answers.begin(), x.Answers.end(),
                               [value](const Candidate& c) { return c.Value == value; });
        if (it == x.Answers.end()) it = x.Answers.insert(x.Answers.end(), {value, 0.0});
        it->Strength += learning_ * RightIncrement * (right ? 1 : 0.5);
    }
    // On day `day` at practice time, with no item above: the chance the right answer is
    // retrieved, and that it is given (retrieved or counted) within the fluent limit.
    struct Chances {
        double Retrieved, Fast;
    };
    Chances chances(int f, int day) const {
        Fact x = facts_[size_t(f)];
        const double k = std::exp(-std::max(0.0, day - x.At) / ForgetDays);
        double total = 0;
        for (Candidate& c : x.Answers)
            total += c.Strength *= k;
        // The criterion is uniform on [low, high]; between two strengths the candidates that
        // clear it stay the same, so integrate piece by piece.
        std::vector<double> cuts{low_, high_};
        for (const Candidate& c : x.Answers)
            if (c.Strength > low_ && c.Strength < high_) cuts.push_back(c.Strength);
        std::sort(cuts.begin(), cuts.end());
        double retrieved = 0, counted = 0;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double width = (cuts[i + 1] - cuts[i]) / (high_ - low_), mid = (cuts[i] + cuts[i + 1]) / 2;
            double clears = 0;
            for (const Candidate& c : x.Answers)
                clears += c.Strength >= mid ? c.Strength / total : 0;
            const double none = std::pow(1 - clears, search_);
            if (clears > 0 && x.Answers[0].Strength >= mid) retrieved += width * x.Answers[0].Strength / total * (1 - none) / clears;
            counted += width * none;
        }
        const int b = secondOf(f);
        const bool countFast = FixedSeconds + search_ * RetrievalSeconds + b * step_ <= FluentSeconds;
        // Retrieval is always within the limit (at most three tries of 0.4 s).
        return {retrieved, retrieved + (countFast ? counted * std::pow(1 - CountErrorPerStep, b) : 0)};
    }

    double low_ = 0, high_ = 1, step_ = 1, learning_ = 1;
    int search_ = 1;
    std::array<Fact, Facts> facts_;
};


// ---- The arms ---------------------------------------------------------------------------------
// The window's time limit: a count still going at 10 s is cut short, no answer and a miss.
Answer timed(Answer a) {
    if (a.Seconds > TimeLimitSeconds) a = {false, false, TimeLimitSeconds};
    return a;
}

struct Outcome {
    double Recalled0 = 0; // the pre-test the thirds are made from
    double Fluent30 = 0, Recalled30 = 0, Fluent60 = 0, Recalled60 = 0;
    double Problems = 0; // answers given in the 30 days, rules on the sheet included
};

// ふくしゅう as the window runs it: plan() for each session with the fluent facts passed to
// Session, every answer folded into the memory at once, a miss copied; a session that ends
// early is followed by another.
class Review {
public:
    Review() {
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b)
                fact_[learning::productKey(a, b)] = factIndex(a, b);
        for (const std::string& key : review::factsOf(review::Set::TimesTable)) {
            memory_[key] = int(memories_.size());
            memories_.push_back({.Key = key});
        }
    }
    double day(Learner& c, int day, Rng& rng, Outcome& o) {
        const review::Settings settings;
        const auto localDay = [day](double t) { return FirstDay + day + PracticeHour + t / DaySeconds; };
        double t = 0;
        while (t < PracticeSeconds) {
            t += SessionSeconds;
            std::vector<std::string> fluent;
            for (const review::FactMemory& m : memories_)
                if (m.fluent()) fluent.push_back(m.Key);
            review::Session s(review::plan(review::Set::TimesTable, memories_, localDay(t), settings),
                              settings, std::move(fluent));
            if (s.stage() == review::Session::Stage::Finished) break;
            while (s.stage() != review::Session::Stage::Finished && t < PracticeSeconds) {
                const std::string key = s.current();
                const int f = fact_.at(key);
                const size_t m = size_t(memory_.at(key));
                const std::string right = review::rightAnswerOf(key);
                const Answer a = timed(c.attempt(f, day, t, false, rng));
                // A miss types another number; one is as good as another to the session.
                const learning::Problem p = s.answer(a.Right ? right : std::to_string(std::stoi(right) + 1),
                                                     int(std::lround(a.Seconds * 1000)));
                c.answered(f, a, day, t);
                t += a.Seconds;
                learning::evidence::fold(memories_[m], p, s.reasks().back(), settings.FastMs, localDay(t));
                ++o.Problems;
                if (s.stage() == review::Session::Stage::Copying) {
                    t += ReadSeconds + FixedSeconds;
                    c.shown(f, day, t);
                    s.copy(right);
                }
                t += PerProblemSeconds;
            }
        }
        return t;
    }

private:
    std::vector<review::FactMemory> memories_;
    std::map<std::string, int> memory_; // by key: where in memories_
    std::map<std::string, int> fact_;   // by key: the learner's fact
};

// Flashcards: the 81 facts shuffled, dealt one at a time, shuffled again when the deck is done.
class Flashcards {
public:
    double day(Learner& c, int day, Rng& rng, Outcome& o) {
        double t = SessionSeconds;
        while (t < PracticeSeconds) {
            if (next_ == deck_.size()) {
                if (deck_.empty()) deck_.resize(Facts), std::iota(deck_.begin(), deck_.end(), 0);
                for (size_t i = deck_.size() - 1; i > 0; --i)
                    std::swap(deck_[i], deck_[size_t(rng.below(int(i) + 1))]);
                next_ = 0;
            }
            const int f = deck_[next_++];
            const Answer a = timed(c.attempt(f, day, t, false, rng));
            c.answered(f, a, day, t);
            t += a.Seconds;
            ++o.Problems;
            if (!a.Right) {
                t += ReadSeconds + FixedSeconds;
                c.shown(f, day, t);
            }
            t += PerProblemSeconds;
        }
        return t;
    }

private:
    std::vector<int> deck_;
    size_t next_ = 0;
};

// The 九九 sheet: twenty items, column A top to bottom, then column B; graded at the end (or when
// the five minutes are up), each correction read. Item r of a column asks green × yellow.
using SheetItems = std::vector<std::pair<int, int>>;
// ﾚﾍﾞﾙ１: a page of two 段, yellow 0 … 9 down each column. かいし shows the 1-and-2 page; after
// the 9-and-10 page the child presses かいし again, as the page tells her.
SheetItems tablePage(int page) {
    SheetItems items;
    for (int column : {0, 1})
        for (int r = 0; r < 10; ++r)
            items.push_back({2 * page + 1 + column, r});
    return items;
}
// ﾚﾍﾞﾙ２: four of the nine fixed digit orders, each drawn uniformly, for column A's green,
// column B's green, column A's yellow and column B's yellow numbers.
constexpr int DigitOrders[9][10] = {
    {1, 3, 5, 7, 9, 0, 2, 4, 6, 8}, {2, 5, 8, 0, 3, 6, 9, 1, 4, 7}, {3, 7, 1, 5, 9, 0, 4, 8, 6, 2},
    {4, 9, 0, 5, 1, 6, 2, 7, 3, 8}, {5, 7, 9, 1, 3, 4, 6, 8, 0, 2}, {6, 9, 1, 4, 7, 2, 5, 8, 0, 3},
    {7, 1, 5, 9, 0, 4, 8, 6, 2, 3}, {8, 0, 5, 1, 6, 2, 7, 3, 9, 4}, {9, 2, 5, 7, 0, 1, 3, 4, 6, 8},
};
SheetItems mixedSheet(Rng& rng) {
    const int greenA = rng.below(9), greenB = rng.below(9);
    const int yellowA = rng.below(9), yellowB = rng.below(9);
    SheetItems items;
    for (int r = 0; r < 10; ++r)
        items.push_back({DigitOrders[greenA][r], DigitOrders[yellowA][r]});
    for (int r = 0; r < 10; ++r)
        items.push_back({DigitOrders[greenB][r], DigitOrders[yellowB][r]});
    return items;
}

double sheetDay(Learner& c, int day, bool inOrder, Rng& rng, Outcome& o) {
    double t = 0;
    bool aboveRight = false;
    for (int page = 0; t < PracticeSeconds; page = (page + 1) % 5) {
        const SheetItems items = inOrder ? tablePage(page) : mixedSheet(rng);
        t += SheetSeconds / 2;
        std::vector<int> missed;
        for (size_t i = 0; i < items.size() && t < PracticeSeconds; ++i) {
            const auto [a, b] = items[i];
            ++o.Problems;
            const bool above = i % 10 != 0 && items[i - 1].first == a && items[i - 1].second == b - 1;
            if (a == 0 || b == 0 || a == 10) {
                t += FixedSeconds + RuleSeconds + PerProblemSeconds;
                aboveRight = true;
                continue;
            }
            const int f = factIndex(a, b);
            const Answer r = c.attempt(f, day, t, above && aboveRight, rng);
            c.answered(f, r, day, t);
            aboveRight = r.Right;
            if (!r.Right) missed.push_back(f);
            t += r.Seconds + PerProblemSeconds;
        }
        t += SheetSeconds / 2;
        for (int f : missed) {
            t += ReadSeconds;
            c.shown(f, day, t);
        }
    }
    return t;
}

// ---- The simulation ---------------------------------------------------------------------------
enum class Model { ActR, Associations };
enum class Arm { Review, Flashcards, Level1, Level2 };
constexpr Arm Arms[] = {Arm::Review, Arm::Flashcards, Arm::Level1, Arm::Level2};
const char* nameOf(Arm a) {
    switch (a) {
    case Arm::Review:
        return "ふくしゅう";
    case Arm::Flashcards:
        return "flashcards";
    case Arm::Level1:
        return "九九 sheet ﾚﾍﾞﾙ１";
    case Arm::Level2:
        return "九九 sheet ﾚﾍﾞﾙ２";
    }
    return "";
}
const char* nameOf(Model m) {
    return m == Model::ActR ? "(a) ACT-R (Pavlik & Anderson 2005)"
                            : "(b) distribution of associations (Siegler & Shrager 1984)";
}

Outcome simulate(Model model, std::uint64_t seed, int index, Arm arm) {
    std::unique_ptr<Learner> c;
    if (model == Model::ActR)
        c = std::make_unique<ActR>(seed, index);
    else
        c = std::make_unique<Associations>(seed, index);
    Rng rng(mix(mix(seed, std::uint64_t(index)), 100 + std::uint64_t(arm) + 10 * std::uint64_t(model)));
    Outcome o;
    for (int f = 0; f < Facts; ++f)
        o.Recalled0 += c->recall(f, 0);
    Review rv;
    Flashcards cards;
    for (int day = 0; day < Days; ++day) {
        double used = 0;
        switch (arm) {
        case Arm::Review:
            used = rv.day(*c, day, rng, o);
            break;
        case Arm::Flashcards:
            used = cards.day(*c, day, rng, o);
            break;
        case Arm::Level1:
        case Arm::Level2:
            used = sheetDay(*c, day, arm == Arm::Level1, rng, o);
            break;
        }
        c->dayDone(used);
    }
    for (int f = 0; f < Facts; ++f) {
        o.Fluent30 += c->fluent(f, Days);
        o.Recalled30 += c->recall(f, Days);
        o.Fluent60 += c->fluent(f, Days + RestDays);
        o.Recalled60 += c->recall(f, Days + RestDays);
    }
    return o;
}

// Every child of some seeds under one model in some arms; children[i] in each arm.
struct Cohort {
    std::vector<std::vector<Outcome>> ByArm = std::vector<std::vector<Outcome>>(std::size(Arms));
    std::vector<int> Third; // 0 the weakest … 2 the strongest, by the day-0 pre-test
};
Cohort run(Model model, const std::vector<std::uint64_t>& seeds, const std::vector<Arm>& arms) {
    Cohort c;
    for (Arm arm : arms)
        for (std::uint64_t seed : seeds)
            for (int i = 0; i < ChildrenPerSeed; ++i)
                c.ByArm[size_t(arm)].push_back(simulate(model, seed, i, arm));
    const std::vector<Outcome>& any = c.ByArm[size_t(arms.front())];
    std::vector<int> order(any.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&any](int x, int y) { return any[size_t(x)].Recalled0 < any[size_t(y)].Recalled0; });
    c.Third.resize(any.size());
    for (size_t r = 0; r < order.size(); ++r)
        c.Third[size_t(order[r])] = int(3 * r / order.size());
    return c;
}
// The mean of a measure over a group: -1 all children, else one third.
double mean(const Cohort& c, Arm arm, double Outcome::*field, int group) {
    double sum = 0;
    int n = 0;
    const auto& v = c.ByArm[size_t(arm)];
    for (size_t i = 0; i < v.size(); ++i)
        if (group < 0 || c.Third[i] == group) sum += v[i].*field, ++n;
    return n ? sum / n : 0;
}

// The goal: ふくしゅう ahead of every other arm in fluent facts on day 30 and recalled facts on
// day 60, for all children and each third. Its margins over the best other arm, cell by cell.
struct Goal {
    double Outcome::*Field;
    const char* Title;
};
constexpr Goal Goals[] = {{&Outcome::Fluent30, "fluent, day 30"}, {&Outcome::Recalled60, "recalled, day 60"}};
constexpr int Groups[] = {-1, 0, 1, 2};
const char* groupName(int g) {
    return g < 0 ? "all" : g == 0 ? "weakest third" : g == 1 ? "middle third" : "strongest third";
}

// ---- The scheduler's knobs ----------------------------------------------------------------------
struct Knob {
    const char* Name;
    std::function<int()> Get;
    std::function<void(int)> Set;
    std::vector<int> Tried;
};
#ifdef REVIEW_SIM_TUNE
std::vector<Knob> knobs() {
    return {
        {"MostNew", [] { return review::MostNew; }, [](int v) { review::MostNew = v; }, {2, 3, 5, 8, 12}},
        {"MostNewADay", [] { return review::MostNewADay; }, [](int v) { review::MostNewADay = v; },
         {5, 10, 15, 20, 30}},
        {"RecentEnough", [] { return review::RecentEnough; }, [](int v) { review::RecentEnough = v; },
         {2, 4, 8, 81}},
        {"FluentShare, in quarters", [] { return 4 * review::FluentShareNumerator / review::FluentShareDenominator; },
         [](int v) { review::FluentShareNumerator = v, review::FluentShareDenominator = 4; }, {0, 1, 2, 3}},
        {"DefaultFastMs", [] { return review::DefaultFastMs; }, [](int v) { review::DefaultFastMs = v; },
         {2000, 3000, 4000, 5000}},
        {"DefaultProblems", [] { return review::DefaultProblems; },
         [](int v) { review::DefaultProblems = v; }, {10, 20, 30, 40}},
    };
}
#endif

void printKnobs() {
    std::printf("Scheduler knobs (learning/review.h): MostNew = %d, MostNewADay = %d, RecentEnough = %d, "
                "FluentShare = %d/%d, DefaultFastMs = %d, DefaultProblems = %d.\n",
                review::MostNew, review::MostNewADay, review::RecentEnough, review::FluentShareNumerator,
                review::FluentShareDenominator, review::DefaultFastMs, review::DefaultProblems);
    const auto seeds = [](const auto& list) {
        std::string s;
        for (std::uint64_t x : list)
            s += (s.empty() ? "" : ", ") + std::to_string(x);
        return s;
    };
    std::printf("Tuned (review_sim_tune) on seeds %s; reported on seeds %s, %d children each.\n\n",
                seeds(TuningSeeds).c_str(), seeds(ReportSeeds).c_str(), ChildrenPerSeed);
}

std::string cell(const Cohort& c, Arm arm, double Outcome::*field) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.1f (%.1f / %.1f / %.1f)", mean(c, arm, field, -1), mean(c, arm, field, 0),
                  mean(c, arm, field, 1), mean(c, arm, field, 2));
    return buf;
}

void report(Model model, const Cohort& c) {
    std::printf("### %s\n\nMean over all children (weakest / middle / strongest third).\n\n", nameOf(model));
    std::printf("| arm | fluent, day 30 | recalled, day 30 | fluent, day 60 | recalled, day 60 | problems in 30 days |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (Arm arm : Arms) {
        std::printf("| %s | %s | %s | %s | %s | %.0f |\n", nameOf(arm), cell(c, arm, &Outcome::Fluent30).c_str(),
                    cell(c, arm, &Outcome::Recalled30).c_str(), cell(c, arm, &Outcome::Fluent60).c_str(),
                    cell(c, arm, &Outcome::Recalled60).c_str(), mean(c, arm, &Outcome::Problems, -1));
    }
    std::printf("\nふくしゅう against the best other arm, per cell of the goal:\n\n| measure |");
    for (int g : Groups)
        std::printf(" %s |", groupName(g));
    std::printf("\n|---|---|---|---|---|\n");
    for (const Goal& goal : Goals) {
        std::printf("| %s |", goal.Title);
        for (int g : Groups) {
            Arm best = Arm::Flashcards;
            for (Arm arm : Arms)
                if (arm != Arm::Review && mean(c, arm, goal.Field, g) > mean(c, best, goal.Field, g)) best = arm;
            const double margin = mean(c, Arm::Review, goal.Field, g) - mean(c, best, goal.Field, g);
            std::printf(" %+.1f %s %s |", margin, margin > 0 ? "ahead of" : "behind", nameOf(best));
        }
        std::printf("\n");
    }
    std::printf("\n");
}

#ifdef REVIEW_SIM_TUNE
// The worst margin of ふくしゅう over the best other arm across both models' goal cells, each
// over the other arms' value so that a fluent fact and a recalled one weigh alike; the sum breaks
// ties.
struct Score {
    double Worst, Sum;
    bool operator>(const Score& o) const { return Worst > o.Worst + 1e-9 || (Worst > o.Worst - 1e-9 && Sum > o.Sum); }
};
Score score(const Cohort* others, const std::vector<std::uint64_t>& seeds) {
    Score s{HUGE_VAL, 0};
    for (Model model : {Model::ActR, Model::Associations}) {
        Cohort c = others[int(model)];
        c.ByArm[size_t(Arm::Review)].clear();
        for (std::uint64_t seed : seeds)
            for (int i = 0; i < ChildrenPerSeed; ++i)
                c.ByArm[size_t(Arm::Review)].push_back(simulate(model, seed, i, Arm::Review));
        for (const Goal& goal : Goals)
            for (int g : Groups) {
                double best = 0;
                for (Arm arm : Arms)
                    if (arm != Arm::Review) best = std::max(best, mean(c, arm, goal.Field, g));
                const double margin = (mean(c, Arm::Review, goal.Field, g) - best) / std::max(best, 1.0);
                s.Worst = std::min(s.Worst, margin);
                s.Sum += margin;
            }
    }
    return s;
}
#endif

} // namespace

int main() {
#ifdef REVIEW_SIM_TUNE
    // Coordinate search over the knobs on the tuning seeds: each knob in turn set to the value
    // that scores best with the others held, twice round.
    const std::vector<std::uint64_t> seeds(std::begin(TuningSeeds), std::end(TuningSeeds));
    const std::vector<Arm> others{Arm::Flashcards, Arm::Level1, Arm::Level2};
    const Cohort cohorts[2] = {run(Model::ActR, seeds, others), run(Model::Associations, seeds, others)};
    std::vector<Knob> ks = knobs();
    Score best = score(cohorts, seeds);
    std::printf("as built: worst margin %+.3f, sum %+.3f\n", best.Worst, best.Sum);
    for (int round = 0; round < 2; ++round)
        for (Knob& k : ks) {
            const int kept = k.Get();
            int chosen = kept;
            for (int v : k.Tried) {
                if (v == kept) continue;
                k.Set(v);
                const Score s = score(cohorts, seeds);
                std::printf("  %s = %d: worst %+.3f, sum %+.3f\n", k.Name, v, s.Worst, s.Sum);
                std::fflush(stdout);
                if (s > best) best = s, chosen = v;
            }
            k.Set(chosen);
            std::printf("%s = %d (worst %+.3f, sum %+.3f)\n", k.Name, chosen, best.Worst, best.Sum);
        }
    printKnobs();
#else
    const std::vector<std::uint64_t> seeds(std::begin(ReportSeeds), std::end(ReportSeeds));
    const std::vector<Arm> arms(std::begin(Arms), std::end(Arms));
    std::printf("%d days of %.0f minutes a day, then %d days without practice. Fluent: right within "
                "%.0f s with probability >= %.1f. Recalled: Σ P(recalled from memory) over the 81 "
                "facts (counted out is not recalled). Thirds by a day-0 pre-test (Σ P(recall)).\n",
                Days, PracticeSeconds / 60, RestDays, FluentSeconds, FluentChance);
    printKnobs();
    for (Model model : {Model::ActR, Model::Associations})
        report(model, run(model, seeds, arms));
#endif
}
