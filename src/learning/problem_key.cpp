#include "learning/problem_key.h"

#include <string_view>

namespace learning {

namespace {

constexpr std::string_view TimesSign = "×";
constexpr std::string_view PlusSign = "+";
constexpr std::string_view MinusSign = "−"; // U+2212, as the sheets show it
constexpr std::string_view DivideSign = "÷";
constexpr std::string_view Box = "□";
constexpr std::string_view Groups = "が";
constexpr std::string_view GroupsEnd = "こ";

std::string op(Single a, std::string_view sign, Single b) {
    return value::Str(a) + std::string(sign) + value::Str(b);
}

// A whole number of one to four digits filling the text; -1 otherwise.
int number(std::string_view s) {
    if (s.empty() || s.size() > 4) return -1;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// "a<sign>b" with two whole numbers.
bool split(std::string_view key, std::string_view sign, int& a, int& b) {
    const size_t at = key.find(sign);
    if (at == std::string_view::npos) return false;
    a = number(key.substr(0, at));
    b = number(key.substr(at + sign.size()));
    return a >= 0 && b >= 0;
}

// "7×□=56" or "□×8=56".
std::optional<Arithmetic> holeKey(std::string_view key) {
    const size_t eq = key.find('=');
    const size_t times = key.find(TimesSign);
    if (eq == std::string_view::npos || times == std::string_view::npos || times > eq)
        return std::nullopt;
    const std::string_view left = key.substr(0, times);
    const std::string_view right =
        key.substr(times + TimesSign.size(), eq - times - TimesSign.size());
    const int product = number(key.substr(eq + 1));
    if (product < 0) return std::nullopt;
    Arithmetic a;
    if (right == Box) {
        a.A = number(left);
        if (a.A <= 0 || product % a.A) return std::nullopt;
        a.B = product / a.A;
        a.Hidden = true;
    } else if (left == Box) {
        a.B = number(right);
        if (a.B <= 0 || product % a.B) return std::nullopt;
        a.A = product / a.B;
        a.HiddenA = true;
    } else {
        return std::nullopt;
    }
    return a;
}

} // namespace

std::string sumKey(Single a, Single b) {
    return op(a, PlusSign, b);
}
std::string differenceKey(Single a, Single b) {
    return op(a, MinusSign, b);
}
std::string productKey(Single a, Single b) {
    return op(a, TimesSign, b);
}
std::string quotientKey(Single a, Single b) {
    return op(a, DivideSign, b);
}
std::string missingFactorKey(Single a, Single product) {
    return value::Str(a) + std::string(TimesSign) + std::string(Box) + "=" + value::Str(product);
}
std::string groupsKey(Single a, int n) {
    return value::Str(a) + std::string(Groups) + std::to_string(n) + std::string(GroupsEnd);
}

std::string clockKey(int hour, int minute, Hand asked) {
    return std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute) +
           (asked == Hand::Short ? " 短い針" : " 長い針");
}

std::string wordCellKey(int row, int column) {
    return std::to_string(row) + "-" + std::to_string(column);
}
std::string wordCellKey(int row, int column, Single a, Single b) {
    return wordCellKey(row, column) + ": " + value::Str(a) + ", " + value::Str(b);
}

std::optional<Arithmetic> readKey(const std::string& key) {
    const std::string_view k = key;
    if (k.find('=') != std::string_view::npos) return holeKey(k);
    // Only the signs the makers write: an ASCII "-" is a word-problem cell's "row-column",
    // never a subtraction.
    Arithmetic a;
    if (split(k, TimesSign, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Times;
    } else if (split(k, PlusSign, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Plus;
    } else if (split(k, MinusSign, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Minus;
    } else if (split(k, DivideSign, a.A, a.B) && a.B > 0) {
        a.Kind = Arithmetic::Op::Divide;
    } else if (k.size() > GroupsEnd.size() && k.ends_with(GroupsEnd) &&
               split(k.substr(0, k.size() - GroupsEnd.size()), Groups, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Groups;
    } else {
        return std::nullopt;
    }
    return a;
}

std::string keyOf(const Arithmetic& a) {
    const std::string x = std::to_string(a.A), y = std::to_string(a.B);
    switch (a.Kind) {
    case Arithmetic::Op::Times:
        if (a.Hidden)
            return x + std::string(TimesSign) + std::string(Box) + "=" + std::to_string(a.A * a.B);
        if (a.HiddenA)
            return std::string(Box) + std::string(TimesSign) + y + "=" + std::to_string(a.A * a.B);
        return x + std::string(TimesSign) + y;
    case Arithmetic::Op::Plus:
        return x + std::string(PlusSign) + y;
    case Arithmetic::Op::Minus:
        return x + std::string(MinusSign) + y;
    case Arithmetic::Op::Divide:
        return x + std::string(DivideSign) + y;
    case Arithmetic::Op::Groups:
        return x + std::string(Groups) + y + std::string(GroupsEnd);
    }
    return {};
}

std::optional<Arithmetic> factOf(const std::string& key) {
    std::optional<Arithmetic> a = readKey(key);
    if (a) a->Hidden = a->HiddenA = false;
    return a;
}

std::string factKey(const Arithmetic& a) {
    Arithmetic plain = a;
    plain.Hidden = plain.HiddenA = false;
    return keyOf(plain);
}

std::string answerOf(const Arithmetic& a) {
    switch (a.Kind) {
    case Arithmetic::Op::Times:
        if (a.Hidden) return std::to_string(a.B);
        if (a.HiddenA) return std::to_string(a.A);
        return std::to_string(a.A * a.B);
    case Arithmetic::Op::Plus:
        return std::to_string(a.A + a.B);
    case Arithmetic::Op::Minus:
        return std::to_string(a.A - a.B);
    case Arithmetic::Op::Divide:
        return a.A % a.B ? std::to_string(a.A / a.B) + " あまり " + std::to_string(a.A % a.B)
                         : std::to_string(a.A / a.B);
    case Arithmetic::Op::Groups:
        return std::to_string(a.A * a.B);
    }
    return {};
}

} // namespace learning
