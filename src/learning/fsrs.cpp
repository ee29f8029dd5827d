#include "learning/fsrs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace learning::fsrs {

namespace {

constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500;

// JavaScript's Math.round: halves go up, for negative numbers too.
double jsRound(double x) {
    const double down = std::floor(x);
    return x - down >= 0.5 ? down + 1 : down;
}

// ts-fsrs's roundTo(x, 8).
double round8(double x) {
    return jsRound(x * 1e8) / 1e8;
}

// ts-fsrs's clamp: the lower bound first, so a range with max < min gives max.
double clampTo(double x, double min, double max) {
    return std::min(std::max(x, min), max);
}

int grade(Rating r) {
    const int g = static_cast<int>(r);
    if (g < 1 || g > 4) throw std::invalid_argument("fsrs: a rating is Again, Hard, Good or Easy");
    return g;
}

bool answered(const Memory& m) {
    return m.Stability != 0 || m.Difficulty != 0;
}

// The forgetting curve R(t) = (1 + factor·t/S)^decay, its factor chosen so that R(S) = 0.9.
struct Curve {
    double Decay;
    double Factor;
};
Curve curveOf(const Params& p) {
    const double decay = -p.W[20];
    return {decay, round8(std::exp(std::pow(decay, -1.0) * std::log(0.9)) - 1)};
}

double intervalModifier(const Params& p) {
    if (!(p.DesiredRetention > 0 && p.DesiredRetention <= 1))
        throw std::invalid_argument("fsrs: the desired retention lies in (0, 1]");
    const Curve c = curveOf(p);
    return round8((std::pow(p.DesiredRetention, 1 / c.Decay) - 1) / c.Factor);
}

// Not clamped: Easy's is below 1 with the default weights, and difficulty reverts towards it.
double initialDifficulty(int g, const Params& p) {
    return round8(p.W[4] - std::exp((g - 1) * p.W[5]) + 1);
}

// Each answer moves difficulty by w6 per grade from Good, less the nearer it already is to 10,
// then a w7 share of the way back to Easy's first difficulty.
double nextDifficulty(double d, int g, const Params& p) {
    const double delta = -p.W[6] * (g - 3);
    const double damped = d + round8(delta * (10 - d) / 9);
    const double w7 = p.W[7];
    return clampTo(round8(w7 * initialDifficulty(4, p) + (1 - w7) * damped), 1, 10);
}

// Recalled after a day or more: the longer the gap (lower R), the more stability grows.
double recallStability(double d, double s, double r, int g, const Params& p) {
    const auto& w = p.W;
    const double hardPenalty = g == 2 ? w[15] : 1;
    const double easyBonus = g == 4 ? w[16] : 1;
    return round8(clampTo(s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                       (std::exp((1 - r) * w[10]) - 1) * hardPenalty * easyBonus),
                          MinStability, MaxStability));
}

// Forgotten after a day or more. Capped at S / e^(w17·w18), as ts-fsrs caps it when short-term
// answers are on, so a lapse always ends weaker than it began.
double lapseStability(double d, double s, double r, const Params& p) {
    const auto& w = p.W;
    const double forgotten = round8(clampTo(
        w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp((1 - r) * w[14]),
        MinStability, MaxStability));
    const double cap = round8(s / std::exp(w[17] * w[18]));
    return clampTo(cap, MinStability, forgotten);
}

// Answered again the same day: the rating alone moves stability, weaker facts more.
double sameDayStability(double s, int g, const Params& p) {
    const auto& w = p.W;
    const double growth = std::pow(s, -w[19]) * std::exp(w[17] * (g - 3 + w[18]));
    const double kept = g >= 2 ? std::max(growth, 1.0) : growth;
    return round8(clampTo(s * kept, MinStability, MaxStability));
}

} // namespace

Memory first(Rating r, const Params& p) {
    const int g = grade(r);
    return {std::max(p.W[g - 1], 0.1), clampTo(initialDifficulty(g, p), 1, 10)};
}

Memory next(const Memory& m, double elapsedDays, Rating r, const Params& p) {
    const int g = grade(r);
    if (!(elapsedDays >= 0)) throw std::invalid_argument("fsrs: elapsed days cannot be negative");
    if (!answered(m)) return first(r, p);
    if (!(m.Difficulty >= 1) || !(m.Stability >= MinStability))
        throw std::invalid_argument("fsrs: a memory has stability >= 0.001 and difficulty >= 1");
    const double d = m.Difficulty, s = m.Stability;
    double stability;
    if (elapsedDays == 0)
        stability = sameDayStability(s, g, p);
    else if (g == 1)
        stability = lapseStability(d, s, retrievability(m, elapsedDays, p), p);
    else
        stability = recallStability(d, s, retrievability(m, elapsedDays, p), g, p);
    return {stability, nextDifficulty(d, g, p)};
}

double retrievability(const Memory& m, double elapsedDays, const Params& p) {
    if (!answered(m)) return 0;
    const Curve c = curveOf(p);
    return round8(std::pow(1 + c.Factor * elapsedDays / m.Stability, c.Decay));
}

int intervalDays(double stability, const Params& p) {
    const double days = std::max(1.0, jsRound(stability * intervalModifier(p)));
    return static_cast<int>(std::min(days, static_cast<double>(p.MaximumInterval)));
}

int scheduledDays(const Memory& before, double elapsedDays, Rating r, const Params& p) {
    if (!answered(before) || grade(r) == 1)
        return intervalDays(next(before, elapsedDays, r, p).Stability, p);
    const auto days = [&](Rating as) {
        return intervalDays(next(before, elapsedDays, as, p).Stability, p);
    };
    const int hard = std::min(days(Rating::Hard), days(Rating::Good));
    const int good = std::max(days(Rating::Good), hard + 1);
    if (r == Rating::Hard) return hard;
    if (r == Rating::Good) return good;
    return std::max(days(Rating::Easy), good + 1);
}

} // namespace learning::fsrs
