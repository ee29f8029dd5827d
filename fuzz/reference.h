// Small, deliberately plain readings of how numbers are read from and written to text, kept
// apart from the program's own code so the fuzzers can hold one against the other. They favour
// being obviously right over being fast: the C library does the decimal arithmetic.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The code points of a UTF-8 text up to its first malformed sequence (overlong forms,
// surrogates and values past U+10FFFF are malformed).
inline std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0, least = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, least = 0x10000;
        } else {
            break;
        }
        if (i + size_t(extra) >= s.size() && extra > 0) break; // cut short
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) break;
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// A character as a number reader sees it: its ASCII twin, ' ' for any blank, 0 for anything
// that ends the number. A Japanese input method types full-width forms.
inline char meaning(char32_t c) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000) return ' ';
    if (c >= '0' && c <= '9') return char(c);
    if (c >= 0xFF10 && c <= 0xFF19) return char('0' + (c - 0xFF10));
    switch (c) {
    case '+':
    case 0xFF0B:
        return '+';
    case '-':
    case 0xFF0D:
    case 0x2212:
        return '-';
    case '.':
    case 0xFF0E:
        return '.';
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 0xFF25:
    case 0xFF45:
        return 'e';
    default:
        return 0;
    }
}

// The number at the start of a text: blanks anywhere are ignored; an optional sign, digits,
// an optional point and fraction (at least one digit in all), then an exponent only when a
// digit follows its marker and sign. No number reads 0, and zero is never negative.
inline double val(std::string_view text) {
    std::string meaningful;
    for (char32_t c : decode(text)) {
        const char m = meaning(c);
        if (m == 0) break;
        if (m != ' ') meaningful += m;
    }
    size_t at = 0;
    std::string number;
    const auto take = [&](auto accept) {
        size_t n = 0;
        while (at < meaningful.size() && accept(meaningful[at]))
            number += meaningful[at++], ++n;
        return n;
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (at < meaningful.size() && (meaningful[at] == '+' || meaningful[at] == '-'))
        number += meaningful[at++];
    size_t digits = take(isDigit);
    if (at < meaningful.size() && meaningful[at] == '.') {
        number += meaningful[at++];
        digits += take(isDigit);
    }
    if (digits == 0) return 0.0;
    if (at < meaningful.size() && meaningful[at] == 'e') {
        size_t look = at + 1;
        if (look < meaningful.size() && (meaningful[look] == '+' || meaningful[look] == '-'))
            ++look;
        if (look < meaningful.size() && isDigit(meaningful[look])) {
            number += meaningful.substr(at, look - at);
            at = look;
            take(isDigit);
        }
    }
    const double v = std::strtod(number.c_str(), nullptr); // the C locale: "." is the point
    return v == 0 ? 0.0 : v;
}

// A single as text: at most 7 significant digits, trailing zeros dropped, the exponent form
// ("1E+07", "1.5E-05") below 0.0001 or from ten million, no leading blank.
inline std::string str(float x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "\u221E" : "-\u221E";
    if (x == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", double(x));
    return buffer;
}

// Nearest whole number, a half going to the even neighbour, held at the type's limits.
template <typename T> T round(double x) {
    if (std::isnan(x)) return 0;
    if (x >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (x <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return T(std::nearbyint(x)); // the default rounding mode sends halves to even
}

} // namespace reference
