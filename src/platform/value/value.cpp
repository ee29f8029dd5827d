#include "platform/value/value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace value {

namespace {

// Rounds to the nearest whole number with a half going to the even neighbour, done by hand so
// the result never depends on the current floating-point rounding mode. The caller has already
// brought x into a range where every double has an exact floor.
double roundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below; // exact: it needs no more bits than x has
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// Converting a double that does not fit into an integer type is undefined, so the limits are
// checked on the double side first.
template <typename T> T roundSaturating(double x) {
    constexpr double lo = std::numeric_limits<T>::min();
    constexpr double hi = std::numeric_limits<T>::max();
    if (std::isnan(x)) return 0;
    if (x >= hi + 0.5) return std::numeric_limits<T>::max();
    if (x <= lo - 0.5) return std::numeric_limits<T>::min();
    // Within (lo - 0.5, hi + 0.5) the rounded value lies in [lo, hi + 1]; only hi + 0.5 itself
    // could round up past hi, and that was caught above.
    return static_cast<T>(roundHalfEven(x));
}

// What one UTF-8 character means to Val. Anything not listed, including a malformed or
// truncated sequence, is Other and ends the number.
enum class Kind { Blank, Digit, Plus, Minus, Point, Exponent, Other, End };

struct Token {
    Kind kind;
    char digit; // '0'..'9' for Digit
    size_t length;
};

// Matches the characters by their exact UTF-8 bytes rather than decoding: a listed character
// has exactly one valid encoding, so any other byte sequence (a different character or broken
// UTF-8) simply fails to match and stops the reading.
Token classify(std::string_view text, size_t at) {
    if (at >= text.size()) return {Kind::End, 0, 0};
    const auto byte = [&](size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned char c = byte(0);
    if (c < 0x80) {
        if (c >= '0' && c <= '9') return {Kind::Digit, static_cast<char>(c), 1};
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            return {Kind::Blank, 0, 1};
        case '+':
            return {Kind::Plus, 0, 1};
        case '-':
            return {Kind::Minus, 0, 1};
        case '.':
            return {Kind::Point, 0, 1};
        case 'E':
        case 'e':
        case 'D':
        case 'd':
            return {Kind::Exponent, 0, 1};
        default:
            return {Kind::Other, 0, 1};
        }
    }
    if (c == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return {Kind::Blank, 0, 3}; // U+3000
    if (c == 0xE2 && byte(1) == 0x88 && byte(2) == 0x92) return {Kind::Minus, 0, 3}; // U+2212
    if (c == 0xEF && byte(1) == 0xBC) {
        const unsigned char d = byte(2);
        if (d >= 0x90 && d <= 0x99) return {Kind::Digit, static_cast<char>('0' + (d - 0x90)), 3};
        if (d == 0x8B) return {Kind::Plus, 0, 3};     // U+FF0B
        if (d == 0x8D) return {Kind::Minus, 0, 3};    // U+FF0D
        if (d == 0x8E) return {Kind::Point, 0, 3};    // U+FF0E
        if (d == 0xA5) return {Kind::Exponent, 0, 3}; // U+FF25
    }
    if (c == 0xEF && byte(1) == 0xBD && byte(2) == 0x85) return {Kind::Exponent, 0, 3}; // U+FF45
    return {Kind::Other, 0, 0};
}

// Walks the text one meaningful character at a time; blanks anywhere in the number are invisible.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) { skipBlanks(); }

    const Token& peek() const { return current_; }
    void advance() {
        at_ += current_.length;
        skipBlanks();
    }
    size_t position() const { return at_; }
    void rewind(size_t at) {
        at_ = at;
        skipBlanks();
    }

private:
    void skipBlanks() {
        current_ = classify(text_, at_);
        while (current_.kind == Kind::Blank) {
            at_ += current_.length;
            current_ = classify(text_, at_);
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    Token current_{Kind::End, 0, 0};
};

// An exponent far beyond any double's reach behaves the same as a slightly smaller one, so the
// digits stop accumulating here instead of overflowing.
constexpr int64_t exponentCap = 1'000'000'000;

// Decimal exponents past which a value certainly overflows or underflows a double, given a
// mantissa written as 0.ddd (so the value lies in [10^(e-1), 10^e)).
constexpr int64_t overflowExponent = 310;   // >= 10^309
constexpr int64_t underflowExponent = -330; // < 10^-330, below half the smallest subnormal

} // namespace

double Int(double x) {
    return std::floor(x);
}

Integer CInt(double x) {
    return roundSaturating<Integer>(x);
}

Long CLng(double x) {
    return roundSaturating<Long>(x);
}

double Val(std::string_view text) {
    Reader reader(text);

    bool negative = false;
    if (reader.peek().kind == Kind::Plus || reader.peek().kind == Kind::Minus) {
        negative = reader.peek().kind == Kind::Minus;
        reader.advance();
    }

    // Significant digits with leading zeros dropped, and where the decimal point falls relative
    // to them: the value is 0.<digits> x 10^pointAt.
    std::string digits;
    int64_t pointAt = 0;
    bool sawDigit = false;
    while (reader.peek().kind == Kind::Digit) {
        sawDigit = true;
        if (!digits.empty() || reader.peek().digit != '0') {
            digits += reader.peek().digit;
            ++pointAt;
        }
        reader.advance();
    }
    if (reader.peek().kind == Kind::Point) {
        reader.advance();
        while (reader.peek().kind == Kind::Digit) {
            sawDigit = true;
            if (!digits.empty() || reader.peek().digit != '0')
                digits += reader.peek().digit;
            else
                --pointAt;
            reader.advance();
        }
    }
    if (!sawDigit) return 0.0;

    // The exponent only counts when at least one digit follows the marker and its sign.
    int64_t exponent = 0;
    if (reader.peek().kind == Kind::Exponent) {
        const size_t marker = reader.position();
        reader.advance();
        bool negativeExponent = false;
        if (reader.peek().kind == Kind::Plus || reader.peek().kind == Kind::Minus) {
            negativeExponent = reader.peek().kind == Kind::Minus;
            reader.advance();
        }
        if (reader.peek().kind == Kind::Digit) {
            while (reader.peek().kind == Kind::Digit) {
                exponent = std::min(exponent * 10 + (reader.peek().digit - '0'), exponentCap);
                reader.advance();
            }
            if (negativeExponent) exponent = -exponent;
        } else {
            reader.rewind(marker);
        }
    }

    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // A zero reads as plain 0, never -0, so it never shows as "-0".
    if (digits.empty()) return 0.0;

    const int64_t scale = pointAt + exponent;
    const double infinity = std::numeric_limits<double>::infinity();
    if (scale >= overflowExponent) return negative ? -infinity : infinity;
    if (scale <= underflowExponent) return 0.0;

    // from_chars is locale-independent, unlike strtod once the toolkit has set a locale whose
    // decimal point is ",". It gets a clean ASCII text it is sure to accept.
    std::string clean = "0.";
    clean += digits;
    clean += 'e';
    std::array<char, 24> exponentText{};
    const auto written =
        std::to_chars(exponentText.data(), exponentText.data() + exponentText.size(), scale);
    clean.append(exponentText.data(), written.ptr);

    double magnitude = 0.0;
    const auto parsed = std::from_chars(clean.data(), clean.data() + clean.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range) {
        // No value comes back; the scale tells which side of the range was left.
        magnitude = scale > 0 ? infinity : 0.0;
    } else if (parsed.ec != std::errc()) {
        magnitude = 0.0;
    }
    // A value too small for a double rounds to zero: plain 0 as well, not -0.
    if (magnitude == 0.0) return 0.0;
    return negative ? -magnitude : magnitude;
}

Single ToSingle(double x) {
    constexpr double largest = std::numeric_limits<Single>::max();
    if (std::isnan(x)) return std::numeric_limits<Single>::quiet_NaN();
    if (x > largest) return std::numeric_limits<Single>::infinity();
    if (x < -largest) return -std::numeric_limits<Single>::infinity();
    return static_cast<Single>(x);
}

Integer AddSaturating(Integer a, Integer b) {
    const int sum = int{a} + int{b};
    return static_cast<Integer>(std::clamp<int>(sum, std::numeric_limits<Integer>::min(),
                                                std::numeric_limits<Integer>::max()));
}

std::string Str(Single x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E"; // U+221E
    if (x == 0) return "0";                                             // also -0

    // Let to_chars do the rounding to 7 significant digits: "d.dddddde+XX". The decimal
    // exponent is read from its output, so a carry such as 9999999.5 -> 1e+07 is accounted for.
    std::array<char, 32> buffer{};
    const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    static_cast<double>(x), std::chars_format::scientific, 6);
    std::string_view text(buffer.data(), static_cast<size_t>(done.ptr - buffer.data()));

    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t e = text.find('e');
    std::string significant;
    significant += text[0];
    significant.append(text.substr(2, e - 2)); // skip the point
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                    exponent);
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= 7 || exponent < -4) {
        out += significant[0];
        if (significant.size() > 1) {
            out += '.';
            out.append(significant, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += significant;
    } else {
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (significant.size() <= whole) {
            out += significant;
            out.append(whole - significant.size(), '0');
        } else {
            out.append(significant, 0, whole);
            out += '.';
            out.append(significant, whole);
        }
    }
    return out;
}

std::string Str(Integer x) {
    return Str(Long{x});
}

std::string Str(Long x) {
    std::array<char, 16> buffer{};
    const auto done = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    return std::string(buffer.data(), done.ptr);
}

double Sin(double radians) {
    return std::sin(radians);
}

double Cos(double radians) {
    return std::cos(radians);
}

MersenneSource::MersenneSource(uint64_t seed) {
    reseed(seed);
}

Single MersenneSource::next() {
    // 24 bits fill a float's significand exactly, so the product is exact and at most
    // 1 - 2^-24: never 1, which would let Int(Rnd * k) reach k.
    const uint32_t bits = static_cast<uint32_t>(engine_()) >> 8;
    return static_cast<Single>(bits) * 0x1p-24f;
}

void MersenneSource::reseed(uint64_t seed) {
    // Folding the high half in keeps small seeds identical to a plain std::mt19937(seed) while
    // still letting seeds that differ only above bit 31 give different sequences.
    engine_.seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
}

ScriptedSource::ScriptedSource(std::initializer_list<Single> values) : values_(values) {}

void ScriptedSource::push(Single v) {
    values_.push_back(v);
}

Single ScriptedSource::next() {
    if (values_.empty()) return 0.0f;
    if (at_ < values_.size()) return values_[at_++];
    return values_.back();
}

Single DrawFor(int result, int k, int c) {
    // Int(Rnd * 0) + c is c whatever Rnd is, so any draw does; 0 avoids dividing by zero.
    if (k == 0) return 0.0f;
    // The middle of the slot [result - c, result - c + 1) leaves the most room for the
    // single-precision multiply the drill does with it.
    const double offset = static_cast<double>(result) - static_cast<double>(c) + 0.5;
    return ToSingle(offset / static_cast<double>(k));
}

} // namespace value
