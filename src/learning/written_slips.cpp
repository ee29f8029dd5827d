#include "learning/written_slips.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace learning {

namespace {

using Digits = std::vector<int>; // ones first
using Kind = ColumnSlip::Kind;
using Op = Arithmetic::Op;

constexpr int LeftOut = -1; // a digit the child did not write
// What may stand around a typed answer: ASCII blanks, and the ideographic space (U+3000) an
// input method types in full-width mode.
constexpr std::string_view Blanks[] = {" ", "\t", "\xE3\x80\x80"};

std::string_view trimmed(std::string_view s) {
    for (bool more = true; more;) {
        more = false;
        for (std::string_view blank : Blanks) {
            if (s.starts_with(blank)) {
                s.remove_prefix(blank.size());
                more = true;
            }
            if (s.ends_with(blank)) {
                s.remove_suffix(blank.size());
                more = true;
            }
        }
    }
    return s;
}

// The digits of a typed answer; nothing when the text, blanks around it aside, is not made of
// digits alone. A Japanese input method types "８５" (U+FF18 U+FF15) by default.
std::optional<Digits> typedDigits(std::string_view typed) {
    const std::string_view s = trimmed(typed);
    Digits digits;
    for (size_t at = 0; at < s.size();) {
        const auto byte = [&](size_t k) {
            return at + k < s.size() ? (unsigned char)s[at + k] : 0;
        };
        if (byte(0) >= '0' && byte(0) <= '9') {
            digits.push_back(byte(0) - '0');
            at += 1;
        } else if (byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x90 && byte(2) <= 0x99) {
            digits.push_back(byte(2) - 0x90);
            at += 3;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty()) return std::nullopt;
    std::reverse(digits.begin(), digits.end());
    return digits;
}

Digits digitsOf(int n) {
    Digits d;
    do {
        d.push_back(n % 10);
        n /= 10;
    } while (n > 0);
    return d;
}

int at(const Digits& d, size_t i) {
    return i < d.size() ? d[i] : 0;
}

// The typed digits as the columns read them. A digit left out is the 0 nobody writes where the
// right answer has only a leading 0 or the problem has no digits; elsewhere it was left out.
struct Columns {
    const Digits& Typed;
    size_t Unwritten; // from this column up a left-out digit reads as 0
    int operator[](size_t i) const {
        return i < Typed.size() ? Typed[i] : i >= Unwritten ? 0 : LeftOut;
    }
};

std::vector<ColumnSlip> sumSlips(int a, int b, const Digits& typed) {
    const Digits x = digitsOf(a), y = digitsOf(b), right = digitsOf(a + b);
    const size_t own = std::max(x.size(), y.size()); // columns with digits to add
    const Columns c{typed, own};
    const size_t columns = std::max(own + 1, typed.size());
    std::vector<ColumnSlip> slips;
    int carry = 0;
    // The right working carried into this column, the child's did not (a carry forgotten below
    // that left a 9 without its own carry).
    bool carryLost = false;
    for (size_t i = 0; i < columns; ++i) {
        const int p = at(x, i), q = at(y, i);
        const int column = int(i);
        bool nextLost = false;
        if (c[i] != at(right, i)) {
            if (carry && c[i] == (p + q) % 10) {
                if (!carryLost) slips.push_back({Kind::CarryForgotten, column});
                nextLost = p + q == 9;
            } else if (i < own) {
                slips.push_back({Kind::Fact, column, {Op::Plus, p, q}});
            } else {
                slips.push_back({Kind::Stray, column});
            }
        }
        carry = p + q + carry >= 10;
        carryLost = nextLost;
    }
    return slips;
}

std::vector<ColumnSlip> differenceSlips(int a, int b, const Digits& typed) {
    const Digits x = digitsOf(a), y = digitsOf(b), right = digitsOf(a - b);
    const size_t own = x.size(); // columns with a digit to take from
    const Columns c{typed, std::min(own, right.size())};
    const size_t columns = std::max(own, typed.size());
    std::vector<ColumnSlip> slips;
    int borrow = 0;
    // A borrow below was not taken from this column in the child's working: its digit one too
    // big is that slip's doing, not a slip of its own.
    bool notTaken = false;
    for (size_t i = 0; i < columns; ++i) {
        const int p = at(x, i), q = at(y, i), r = at(right, i);
        const int column = int(i);
        const int left = p - borrow; // the top digit less the borrow taken from it
        const bool borrows = left < q;
        const int top = borrows ? left + 10 : left;
        const bool nextTooBig = i + 1 < columns && c[i + 1] == (at(right, i + 1) + 1) % 10;
        bool nextNotTaken = false;
        if (notTaken && c[i] == (r + 1) % 10) {
            if (r == 9) {
                // The child's top digit was one more, enough to need no borrow here: nothing
                // was taken from the next column either.
                nextNotTaken = true;
            } else if (borrows && nextTooBig) {
                slips.push_back({Kind::BorrowForgotten, column});
                nextNotTaken = true;
            }
        } else {
            const bool smallerFromLarger =
                borrows && c[i] != r && (c[i] == std::abs(p - q) || c[i] == std::abs(left - q));
            if (smallerFromLarger || (borrows && nextTooBig)) {
                slips.push_back({Kind::BorrowForgotten, column});
                nextNotTaken = true;
            }
            if (c[i] != r && !smallerFromLarger) {
                if (i < own)
                    slips.push_back({Kind::Fact, column, {Op::Minus, top, q}});
                else
                    slips.push_back({Kind::Stray, column});
            }
        }
        borrow = borrows;
        notTaken = nextNotTaken;
    }
    return slips;
}

} // namespace

bool writtenInColumns(const Arithmetic& problem) {
    const bool sum = problem.Kind == Op::Plus, difference = problem.Kind == Op::Minus;
    return (sum || difference) && !problem.Hidden && !problem.HiddenA && problem.A >= 0 &&
           problem.B >= 0 && (problem.A >= 10 || problem.B >= 10) &&
           (sum || problem.A >= problem.B);
}

std::vector<Arithmetic> columnFacts(const Arithmetic& problem) {
    std::vector<Arithmetic> out;
    if (!writtenInColumns(problem)) return out;
    const Digits a = digitsOf(problem.A), b = digitsOf(problem.B);
    const auto at = [](const Digits& d, size_t i) { return i < d.size() ? d[i] : 0; };
    int borrow = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (problem.Kind == Op::Plus) {
            out.push_back({.Kind = Op::Plus, .A = at(a, i), .B = at(b, i)});
            continue;
        }
        const int top = at(a, i) - borrow, bottom = at(b, i);
        borrow = top < bottom ? 1 : 0;
        // The last column of a difference with nothing below and nothing left is no column.
        if (i >= b.size() && top == 0 && i + 1 == a.size()) break;
        out.push_back({.Kind = Op::Minus, .A = top + 10 * borrow, .B = bottom});
    }
    return out;
}

WrittenReading readWritten(const std::vector<Try>& tries) {
    WrittenReading out;
    std::map<std::pair<std::string, std::string>, Fact> facts; // by window and key
    for (const Try& t : tries) {
        const std::optional<Arithmetic> problem = readKey(t.Of.Key);
        if (!problem || !writtenInColumns(*problem)) continue;
        const std::vector<Arithmetic> columns = columnFacts(*problem);
        std::optional<std::vector<ColumnSlip>> slips;
        if (t.Of.Mark == Verdict::Wrong) {
            slips = readColumns(*problem, t.Of.Typed);
            // Nothing readable typed: a plain miss of the whole problem, no column's.
            if (!slips) continue;
        } else if (t.Of.Mark != Verdict::Right) {
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string key = factKey(columns[i]);
            Fact& f = facts[{t.Window, key}];
            f.Window = t.Window;
            f.Key = key;
            ++f.Tries;
            if (slips && std::any_of(slips->begin(), slips->end(), [&](const ColumnSlip& s) {
                    return s.Of == Kind::Fact && s.Column == int(i);
                }))
                ++f.Missed;
        }
        if (!slips) continue;
        const std::string seen = t.Of.Key + "→" + t.Of.Typed;
        for (const ColumnSlip& s : *slips) {
            if (s.Of == Kind::CarryForgotten) out.CarrySlips.push_back(seen);
            if (s.Of == Kind::BorrowForgotten) out.BorrowSlips.push_back(seen);
        }
    }
    for (auto& [where, f] : facts)
        out.ColumnFacts.push_back(std::move(f));
    return out;
}

std::optional<std::vector<ColumnSlip>> readColumns(const Arithmetic& problem,
                                                   std::string_view typed) {
    const bool sum = problem.Kind == Op::Plus, difference = problem.Kind == Op::Minus;
    if ((!sum && !difference) || problem.A < 0 || problem.B < 0 ||
        (difference && problem.A < problem.B))
        return std::vector<ColumnSlip>{};
    const std::optional<Digits> digits = typedDigits(typed);
    if (!digits) return std::nullopt;
    return sum ? sumSlips(problem.A, problem.B, *digits)
               : differenceSlips(problem.A, problem.B, *digits);
}

} // namespace learning
