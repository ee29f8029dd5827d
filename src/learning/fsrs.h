// When to ask a fact again: the FSRS-6 memory model (Free Spaced Repetition Scheduler, 21
// weights with the trainable decay w[20]). A fact's memory is its stability (the days after which
// it is recalled with probability 0.9) and its difficulty (1 easy … 10 hard); each answer moves
// both, and the next review falls where the forgetting curve reaches the desired retention.
//
// The numbers are held to ts-fsrs 5.4.2 configured with enable_fuzz false, enable_short_term
// true and no learning or relearning steps, so every answer, the first and a lapse too, is
// scheduled in whole days by the model alone: tests/learning/fsrs_fixture.txt, written by
// scripts/fsrs-fixture, replays histories through ts-fsrs and fsrs_test.cpp through these
// functions. Like ts-fsrs, most intermediate results are rounded to 8 decimals, so a long history
// replayed here does not drift from one replayed there.
//
// Elapsed days are whole calendar days between the dates of two answers, as ts-fsrs counts them
// (it compares UTC dates; the workbook compares its local dates): an answer at 23:50 and one at
// 00:10 are a day apart. 0 is the same day: a fact missed and asked again in one session goes
// through the short-term formula, which moves stability by the rating alone and never lets a
// Hard, Good or Easy lower it. Plain C++, no Qt.
#pragma once

#include <array>

namespace learning::fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// ts-fsrs 5.4.2's default_w. A set trained elsewhere is used as given: ts-fsrs clips weights to
// its ranges first, which the optimizer's weights already keep.
inline constexpr std::array<double, 21> DefaultWeights{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

struct Params {
    std::array<double, 21> W = DefaultWeights;
    double DesiredRetention = 0.9; // in (0, 1]
    int MaximumInterval = 36500;   // days
};

// A fact's memory; both 0 for a fact never answered.
struct Memory {
    double Stability = 0;  // days, 0.001 … 36500
    double Difficulty = 0; // 1 … 10
};

// The memory after a fact's first answer.
Memory first(Rating r, const Params& p = {});
// The memory after a later answer, elapsedDays after the one before (0: the same day). A fact never
// answered gets first(r). Throws std::invalid_argument on negative elapsed days, a rating outside
// Again … Easy, or a memory below stability 0.001 or difficulty 1.
Memory next(const Memory& m, double elapsedDays, Rating r, const Params& p = {});
// The probability of recalling the fact elapsedDays after its last answer; 0 for a fact never
// answered.
double retrievability(const Memory& m, double elapsedDays, const Params& p = {});
// ts-fsrs's next_interval without fuzz: the days until the forgetting curve of this stability
// falls to the desired retention, rounded, at least 1 and at most the maximum interval.
int intervalDays(double stability, const Params& p = {});
// The days until the next review after answering r, as ts-fsrs's scheduler sets them: the
// intervalDays of the new stability, except that on a later answer Hard, Good and Easy are kept
// apart: Hard no longer than Good, Good at least a day after Hard, Easy at least a day after Good
// (so Good and Easy may pass the maximum interval by a day or two). Throws as next() does.
int scheduledDays(const Memory& before, double elapsedDays, Rating r, const Params& p = {});

} // namespace learning::fsrs
