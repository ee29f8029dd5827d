#include "platform/value/value.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------------------------
// Val

struct ValCase {
    std::string text;
    double expected;
};

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

TEST(Val, ReadsTheNumberAtTheStartOfTheText) {
    const std::vector<ValCase> cases = {
        // plain forms
        {"25", 25},
        {"+5", 5},
        {"-7", -7},
        {"25.0", 25},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"0.1", 0.1},
        {"007", 7},
        {"0.05", 0.05},
        // blanks before the number and inside it
        {" 25", 25},
        {"\t\r\n 7", 7},
        {"2 5", 25},
        {"- 5", -5},
        {"1 . 5", 1.5},
        {"1 e 3", 1000},
        {"25 ", 25},
        // exponents, only taken when a digit follows
        {"1e3", 1000},
        {"1E3", 1000},
        {"1d3", 1000},
        {"1D-2", 0.01},
        {"2.5e+1", 25},
        {"1e", 1},
        {"1e+", 1},
        {"1e-x", 1},
        {"1ex", 1},
        {"1e3.5", 1000},
        // reading stops at the first other character
        {"25abc", 25},
        {"12,5", 12},
        {"3-4", 3},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"-", 0},
        {"e5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"NaN", 0},
        {"inf", 0},
        {"-inf", 0},
        {"0x1A", 0},
        // full-width twins, the ideographic space and the minus sign
        {"２５", 25},
        {"－２５", -25},
        {"＋３", 3},
        {"２５．５", 25.5},
        {"１ｅ２", 100},
        {"１Ｅ２", 100},
        {"\u3000２５", 25},
        {"２\u3000５", 25},
        {"\u22125", -5},
        {"2５", 25},
        // what a UTF-8 reader must not misread
        {"2\U0001F6005", 2},           // emoji
        {std::string("2\0005", 3), 2}, // embedded NUL
        {"2\xEF\xBC", 2},              // truncated full-width character
        {"2\xEF\xBC\x90\xBC", 20},     // "２" then a stray continuation byte
        {"2\2005", 2},                 // lone continuation byte 0x80
        {"2\xC0\xB5", 2},              // overlong encoding of '5'
        {"2\3775", 2},                 // 0xFF, never valid in UTF-8
        {"2\xEF\xBD\x90", 2},          // a full-width letter (U+FF50), not a digit
        // beyond the double range
        {"1e39", 1e39},
        {"1e308", 1e308},
        {"1e309", inf},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.8e308", inf}, // just past the largest double, where the parser itself must overflow
        {"-2e308", -inf},
        {"1e-325", 0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"1e" + repeat('9', 50), inf},
        {"-1e" + repeat('9', 50), -inf},
        {"1e-" + repeat('9', 50), 0},
        // very long texts: leading zeros and the exponent must be weighed together
        {"1" + repeat('0', 9999), inf},
        {repeat('0', 10000) + "25", 25},
        {"0." + repeat('3', 10000), 1.0 / 3.0},
        {"0." + repeat('0', 399) + "1e400", 1},
        {"1" + repeat('0', 400) + "e-400", 1},
        // 2^53 + 1 lies halfway between two doubles: a single far-off digit decides the
        // rounding, so no digit may be dropped
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993." + repeat('0', 300) + "1", 9007199254740994.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text: \"" + c.text.substr(0, 40) + "\" (" + std::to_string(c.text.size()) +
                     " bytes)");
        EXPECT_EQ(value::Val(c.text), c.expected);
    }
}

TEST(Val, ANegativeZeroReadsAsPlainZero) {
    // "-9e-325" is too small for a double and rounds to zero on the way in.
    for (const char* text : {"-0", "-0.000", "-0e5", "－０", "-9e-325", "-1e-400"}) {
        SCOPED_TRACE(text);
        const double v = value::Val(text);
        EXPECT_EQ(v, 0.0);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(Val, TinyValuesNeverBecomeNaN) {
    for (const char* text : {"1e-320", "4.9e-324", "2e-324", "1e-330", "-1e-400"}) {
        SCOPED_TRACE(text);
        const double v = value::Val(text);
        EXPECT_FALSE(std::isnan(v));
        EXPECT_LT(std::fabs(v), 1e-300);
    }
}

// ---------------------------------------------------------------------------------------------
// Locale independence: the toolkit calls setlocale(LC_ALL, ""), and a user's locale may write
// "2,5" for two and a half.

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                 "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return;
        }
        std::setlocale(LC_ALL, saved_.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(CommaLocale, ValAndStrStillUseThePoint) {
    EXPECT_EQ(value::Val("2.5"), 2.5);
    EXPECT_EQ(value::Val("2,5"), 2);
    EXPECT_EQ(value::Str(2.5f), "2.5");
    EXPECT_EQ(value::Str(12345678.0f), "1.234568E+07");
    EXPECT_EQ(value::Str(value::Long{1234567}), "1234567");
}

// ---------------------------------------------------------------------------------------------
// Int, CInt, CLng

TEST(Int, FloorsTowardsMinusInfinity) {
    const std::vector<std::pair<double, double>> cases = {
        {2.9, 2}, {2.0, 2},       {-2.5, -3},   {-0.1, -1}, {-3.0, -3},
        {0.0, 0}, {1e300, 1e300}, {-inf, -inf}, {inf, inf},
    };
    for (const auto& [x, expected] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(value::Int(x), expected);
    }
    EXPECT_TRUE(std::isnan(value::Int(nan)));
}

struct RoundCase {
    double x;
    long expected;
};

// The rounding must not lean on the FPU's rounding mode, so every case runs under each mode.
class Rounding : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_EQ(std::fesetround(GetParam()), 0); }
    void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(Rounding, CIntGoesHalfToEvenAndSaturates) {
    const std::vector<RoundCase> cases = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {2.4, 2},
        {2.6, 3},
        {-3.7, -4},
        {0.49999999999999994, 0}, // floor(x + 0.5) gets this one wrong
        {4503599627370497.0, 32767},
        {32767.4, 32767},
        {32766.5, 32766},
        {32767.5, 32767}, // would round to the even 32768
        {32768.0, 32767},
        {-32767.5, -32768},
        {-32768.5, -32768},
        {-32769.0, -32768},
        {1e10, 32767},
        {-1e10, -32768},
        {inf, 32767},
        {-inf, -32768},
        {nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(value::CInt(c.x), c.expected);
    }
}

TEST_P(Rounding, CLngGoesHalfToEvenAndSaturates) {
    const std::vector<RoundCase> cases = {
        {2.5, 2},
        {-2.5, -2},
        {3.5, 4},
        {40000.5, 40000},
        {40001.5, 40002},
        {2147483646.5, 2147483646},
        {2147483647.4, 2147483647},
        {2147483647.5, 2147483647},
        {-2147483647.5, -2147483648},
        {-2147483648.5, -2147483648},
        {1e300, 2147483647},
        {-1e300, -2147483648},
        {inf, 2147483647},
        {-inf, -2147483648},
        {nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(value::CLng(c.x), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Rounding,
                         ::testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                             case FE_UPWARD:
                                 return std::string("Upward");
                             case FE_DOWNWARD:
                                 return std::string("Downward");
                             case FE_TOWARDZERO:
                                 return std::string("TowardZero");
                             default:
                                 return std::string("ToNearest");
                             }
                         });

// ---------------------------------------------------------------------------------------------
// ToSingle, AddSaturating

TEST(ToSingle, BeyondTheSingleRangeBecomesInfinity) {
    const float big = value::ToSingle(1e39);
    EXPECT_EQ(big, std::numeric_limits<float>::infinity());
    EXPECT_EQ(value::ToSingle(-1e39), -std::numeric_limits<float>::infinity());
    // An answer typed as 1e39 must never match anything a drill can compute.
    EXPECT_FALSE(std::isfinite(big));
    EXPECT_NE(big, std::numeric_limits<float>::max());
    EXPECT_NE(value::ToSingle(-1e39), std::numeric_limits<float>::lowest());

    EXPECT_EQ(value::ToSingle(std::numeric_limits<float>::max()),
              std::numeric_limits<float>::max());
    EXPECT_EQ(value::ToSingle(2.5), 2.5f);
    EXPECT_EQ(value::ToSingle(0.1), 0.1f);
    EXPECT_EQ(value::ToSingle(1e-50), 0.0f);
    EXPECT_EQ(value::ToSingle(inf), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(value::ToSingle(nan)));
}

TEST(AddSaturating, StopsAtTheLimitsInsteadOfWrapping) {
    struct Case {
        value::Integer a, b, expected;
    };
    const std::vector<Case> cases = {
        {100, -50, 50},       {32766, 1, 32767},        {32767, 1, 32767},   {32767, 32767, 32767},
        {-32768, -1, -32768}, {-32768, -32768, -32768}, {-32768, 32767, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        EXPECT_EQ(value::AddSaturating(c.a, c.b), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Str

TEST(Str, SingleUsesAtMostSevenSignificantDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {12.0f, "12"},
        {2.5f, "2.5"},
        {-3.0f, "-3"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {0.5f, "0.5"},
        {100.0f, "100"},
        {123.456f, "123.456"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {-10000000.0f, "-1E+07"},
        {1e20f, "1E+20"},
        {3.4e38f, "3.4E+38"},
        {0.001234567f, "0.001234567"},
        // 0.0001f is 9.99999975e-05: the exponent after rounding decides, not the one before
        {0.0001f, "0.0001"},
        {0.01f, "0.01"},
        {0.00001f, "1E-05"},
        {1e-10f, "1E-10"},
        {-1.5e-7f, "-1.5E-07"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::infinity(), "\u221E"},
        {-std::numeric_limits<float>::infinity(), "-\u221E"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [x, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(value::Str(x), expected);
    }
}

TEST(Str, WholeNumbers) {
    EXPECT_EQ(value::Str(value::Integer{0}), "0");
    EXPECT_EQ(value::Str(value::Integer{-5}), "-5");
    EXPECT_EQ(value::Str(value::Integer{32767}), "32767");
    EXPECT_EQ(value::Str(value::Integer{-32768}), "-32768");
    EXPECT_EQ(value::Str(value::Long{40000}), "40000");
    EXPECT_EQ(value::Str(std::numeric_limits<value::Long>::max()), "2147483647");
    EXPECT_EQ(value::Str(std::numeric_limits<value::Long>::min()), "-2147483648");
}

// ---------------------------------------------------------------------------------------------
// Random sources

TEST(MersenneSource, DrawsAreUniformIn24BitSteps) {
    value::MersenneSource source(12345);
    constexpr int draws = 100000;
    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        const float r = source.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // a multiple of 2^-24: exactly what 24 random bits give, and what keeps 1 out of reach
        const float steps = r * 16777216.0f;
        ASSERT_EQ(steps, std::floor(steps));
        sum += r;
    }
    // The mean of 100k uniform draws has a standard deviation of about 0.0009.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(MersenneSource, TheSameSeedRepeatsTheSequence) {
    const auto firstTen = [](value::RandomSource& source) {
        std::vector<float> out;
        for (int i = 0; i < 10; ++i)
            out.push_back(source.next());
        return out;
    };
    value::MersenneSource source(7);
    const auto first = firstTen(source);
    EXPECT_NE(firstTen(source), first);
    source.reseed(7);
    EXPECT_EQ(firstTen(source), first);

    value::MersenneSource fresh(7);
    EXPECT_EQ(firstTen(fresh), first);

    source.reseed(8);
    EXPECT_NE(firstTen(source), first);
    // seeds that differ only in the high half still give different sequences
    source.reseed(7 + (uint64_t{1} << 40));
    EXPECT_NE(firstTen(source), first);
}

TEST(ScriptedSource, GivesItsValuesInTurnThenRepeatsTheLast) {
    value::ScriptedSource source{0.1f, 0.2f, 0.3f};
    value::RandomSource& rnd = source;
    EXPECT_EQ(rnd.next(), 0.1f);
    rnd.reseed(99); // must not restart the script
    EXPECT_EQ(rnd.next(), 0.2f);
    EXPECT_EQ(rnd.next(), 0.3f);
    EXPECT_EQ(rnd.next(), 0.3f);
    EXPECT_EQ(rnd.next(), 0.3f);
    source.push(0.7f);
    EXPECT_EQ(rnd.next(), 0.7f);
    EXPECT_EQ(rnd.next(), 0.7f);
}

TEST(ScriptedSource, PushQueuesBehindUnreadValues) {
    value::ScriptedSource source{0.1f};
    source.push(0.2f);
    EXPECT_EQ(source.next(), 0.1f);
    EXPECT_EQ(source.next(), 0.2f);

    value::ScriptedSource empty{};
    EXPECT_EQ(empty.next(), 0.0f);
    empty.push(0.4f);
    EXPECT_EQ(empty.next(), 0.4f);
}

// DrawFor must give back the wanted result through the single-precision arithmetic the drills
// really use, for every slot of every range a drill can ask for.
TEST(DrawFor, HitsEveryResultOfIntRndTimesKPlusC) {
    for (int c : {0, 1, 11, -10, 1000}) {
        for (int k = 1; k <= 100; ++k) {
            for (int result = c; result < c + k; ++result) {
                const float rnd = value::DrawFor(result, k, c);
                ASSERT_GE(rnd, 0.0f) << "result " << result << " k " << k << " c " << c;
                ASSERT_LT(rnd, 1.0f) << "result " << result << " k " << k << " c " << c;
                ASSERT_EQ(value::Int(static_cast<float>(rnd * k)) + c, result)
                    << "result " << result << " k " << k << " c " << c;
            }
        }
    }
}

TEST(DrawFor, ScriptsADrawThroughAScriptedSource) {
    value::ScriptedSource source{value::DrawFor(25, 49, 11), value::DrawFor(11, 49, 11)};
    EXPECT_EQ(value::Int(source.next() * 49) + 11, 25);
    EXPECT_EQ(value::Int(source.next() * 49) + 11, 11);
}

} // namespace
