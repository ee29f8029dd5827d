// The value services on the paths a grading takes: reading answer boxes and writing numbers.
#include "platform/value/value.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_ValShortAnswer(benchmark::State& state) {
    // A plain three-digit answer, the most common input a grading reads.
    const std::string text = "128";
    for (auto _ : state)
        benchmark::DoNotOptimize(value::Val(text));
}
BENCHMARK(BM_ValShortAnswer);

static void BM_ValFullWidthWithBlanks(benchmark::State& state) {
    // Full-width digits and point with ideographic and ASCII blanks around them, to time the
    // widest conversion on a short input.
    const std::string text = "　１ ２８．５ ";
    for (auto _ : state)
        benchmark::DoNotOptimize(value::Val(text));
}
BENCHMARK(BM_ValFullWidthWithBlanks);

static void BM_ValTenThousandDigits(benchmark::State& state) {
    // Ten thousand digits show how the reading scales with length.
    const std::string text(10000, '7');
    for (auto _ : state)
        benchmark::DoNotOptimize(value::Val(text));
}
BENCHMARK(BM_ValTenThousandDigits);

static void BM_StrSingle(benchmark::State& state) {
    value::Single x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value::Str(x));
        // Stepping by 1.5 makes each call format a new value, alternating whole and half values.
        x += 1.5f;
    }
}
BENCHMARK(BM_StrSingle);

static void BM_StrInteger(benchmark::State& state) {
    value::Integer x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(value::Str(x));
        // Stepping by 7 gives each call a fresh value; the sum is converted back to
        // value::Integer.
        x = value::Integer(x + 7);
    }
}
BENCHMARK(BM_StrInteger);
