// Numeric and text services the windows use to draw problems, read answers and show results.
// Plain C++ (no toolkit): every function here is total, so no typed text and no number can
// crash the program or reach undefined behaviour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace value {

using Single = float;    // problem values, operands and answers
using Integer = int16_t; // counters, scores, elapsed seconds
using Long = int32_t;

inline constexpr Integer True = -1;
inline constexpr Integer False = 0;

// Largest whole number not above x, as a floating value (Int(-2.5) is -3).
double Int(double x);

// Nearest whole number, a half going to the even neighbour. Out-of-range values saturate at
// the type's limits and NaN gives 0 (the program never raises an error).
Integer CInt(double x);
Long CLng(double x);

// The number at the start of a text: leading blanks skipped, optional sign, digits, optional
// "." and fraction, optional exponent (E/e/D/d), blanks between the parts skipped; reading
// stops at the first other character; no number gives 0. Full-width digits, sign, point and
// the ideographic space count as their ASCII twins, because a Japanese input method types
// "２５" by default. The text is UTF-8. A number beyond the double range gives +/-infinity.
double Val(std::string_view text);

// Stores a double into single precision without undefined behaviour: a value beyond the
// single range becomes +/-infinity, which never equals any answer a drill computes.
Single ToSingle(double x);

// Saturating 16-bit addition: a counter stops at the type's limits instead of wrapping.
Integer AddSaturating(Integer a, Integer b);

// Shortest decimal form with at most 7 significant digits: "12", "2.5", "-3", "1E+07".
std::string Str(Single x);
// Decimal digits, "-" before negatives.
std::string Str(Integer x);
std::string Str(Long x);

double Sin(double radians);
double Cos(double radians);

// A uniform source of numbers in [0, 1). The Application owns one; tests inject their own.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual Single next() = 0; // uniform in [0, 1), never 1
    virtual void reseed(uint64_t seed) = 0;
};

// The default source: a Mersenne Twister giving 24-bit uniform singles.
class MersenneSource final : public RandomSource {
public:
    explicit MersenneSource(uint64_t seed = 1);
    Single next() override;
    void reseed(uint64_t seed) override;

private:
    std::mt19937 engine_;
};

// Scripted draws for tests: returns the given values in turn, then repeats the last one.
// Reseeding does not disturb the script.
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::initializer_list<Single> values);
    void push(Single v);
    Single next() override;
    void reseed(uint64_t) override {}

private:
    std::vector<Single> values_;
    size_t at_ = 0;
};

// The value an Int(Rnd * k) + c draw needs from Rnd to give result: (result - c + 0.5) / k.
// Lets a test say "draw 25 from Int(Rnd * 49) + 11" instead of working out the fraction.
Single DrawFor(int result, int k, int c);

} // namespace value
