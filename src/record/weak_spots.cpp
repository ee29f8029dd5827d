#include "record/weak_spots.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace records {

namespace {

constexpr std::string_view TimesSign = "×";
constexpr std::string_view PlusSign = "+";
constexpr std::string_view MinusSign = "−"; // U+2212, as the sheets show it
constexpr std::string_view DivideSign = "÷";
constexpr std::string_view Box = "□";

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

bool isTimesTableWindow(const std::string& w) {
    const auto& ws = timesTableWindows();
    return std::find(ws.begin(), ws.end(), w) != ws.end();
}

// The 九九 fact a key of a times-table drill stands for, as "a×b".
std::optional<Arithmetic> timesFact(const record::Fact& f) {
    if (!isTimesTableWindow(f.Window)) return std::nullopt;
    std::optional<Arithmetic> a = readKey(f.Key);
    if (!a || a->Kind != Arithmetic::Op::Times) return std::nullopt;
    if (a->A < 1 || a->A > 9 || a->B < 1 || a->B > 9) return std::nullopt;
    a->Hidden = a->HiddenA = false;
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
        return x + "が" + y + "こ";
    }
    return {};
}

// As printed on the sheet: the problem up to where the answer box stands.
std::string questionOf(const Arithmetic& a) {
    const std::string x = std::to_string(a.A), y = std::to_string(a.B);
    switch (a.Kind) {
    case Arithmetic::Op::Times:
        if (a.Hidden) return x + " × □ ＝ " + std::to_string(a.A * a.B) + "　□＝";
        if (a.HiddenA) return "□ × " + y + " ＝ " + std::to_string(a.A * a.B) + "　□＝";
        return x + " × " + y + " ＝";
    case Arithmetic::Op::Plus:
        return x + " ＋ " + y + " ＝";
    case Arithmetic::Op::Minus:
        return x + " − " + y + " ＝";
    case Arithmetic::Op::Divide:
        return x + " ÷ " + y + " ＝";
    case Arithmetic::Op::Groups:
        return x + "が " + y + "こで";
    }
    return {};
}

// Whether a made-up neighbour is a problem of the same kind a second-year pupil meets.
bool sensible(const Arithmetic& a, const Arithmetic& like) {
    if (a.A < 0 || a.B < 0) return false;
    switch (a.Kind) {
    case Arithmetic::Op::Times:
    case Arithmetic::Op::Groups:
        return a.A >= 1 && a.A <= 9 && a.B >= 1 && a.B <= 9;
    case Arithmetic::Op::Plus:
        return a.A + a.B <= std::max(18, like.A + like.B + 1);
    case Arithmetic::Op::Minus:
        return a.A >= a.B;
    case Arithmetic::Op::Divide:
        return a.B >= 1 && a.A % a.B == 0 && a.A > 0;
    }
    return false;
}

struct Candidate {
    Arithmetic Of;
    std::string Key;
    int Tries = 0, Missed = 0;
    int Streak = 0; // misses in a row among the newest tries
};

// Worst first: by the share missed, then by the number missed, then by the key for a steady
// order.
bool worse(const Candidate& x, const Candidate& y) {
    const long long l = (long long)x.Missed * y.Tries, r = (long long)y.Missed * x.Tries;
    if (l != r) return l > r;
    if (x.Missed != y.Missed) return x.Missed > y.Missed;
    return x.Key < y.Key;
}

} // namespace

std::optional<Arithmetic> readKey(const std::string& key) {
    const std::string_view k = key;
    if (k.find('=') != std::string_view::npos) return holeKey(k);
    Arithmetic a;
    if (split(k, TimesSign, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Times;
    } else if (split(k, PlusSign, a.A, a.B)) {
        a.Kind = Arithmetic::Op::Plus;
    } else if (split(k, MinusSign, a.A, a.B) || split(k, "-", a.A, a.B)) {
        a.Kind = Arithmetic::Op::Minus;
    } else if (split(k, DivideSign, a.A, a.B) && a.B > 0) {
        a.Kind = Arithmetic::Op::Divide;
    } else if (k.size() > 3 && k.substr(k.size() - 3) == "こ" &&
               split(k.substr(0, k.size() - 3), "が", a.A, a.B)) {
        a.Kind = Arithmetic::Op::Groups;
    } else {
        return std::nullopt;
    }
    return a;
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

const std::vector<std::string>& timesTableWindows() {
    static const std::vector<std::string> windows{"Form2", "Form3", "Form8"};
    return windows;
}

FactTable tableOf(Table t, const std::vector<record::Fact>& facts) {
    FactTable table;
    table.Of = t;
    table.First = t == Table::Times ? 1 : 0;
    table.Last = 9;
    table.Cells.assign(size_t(table.side() * table.side()), {});
    const Arithmetic::Op op = t == Table::Plus ? Arithmetic::Op::Plus : Arithmetic::Op::Minus;
    for (const record::Fact& f : facts) {
        std::optional<Arithmetic> a;
        if (t == Table::Times) {
            a = timesFact(f);
        } else {
            a = readKey(f.Key);
            if (a && (a->Kind != op || a->A > 9 || a->B > 9)) a.reset();
        }
        if (!a) continue;
        Cell& c = table.at(a->A, a->B);
        c.Tries += f.Tries;
        c.Missed += f.Missed;
    }
    return table;
}

std::vector<std::string> cellKeys(Table t, int row, int column) {
    Arithmetic a{.Kind = t == Table::Times  ? Arithmetic::Op::Times
                         : t == Table::Plus ? Arithmetic::Op::Plus
                                            : Arithmetic::Op::Minus,
                 .A = row,
                 .B = column};
    std::vector<std::string> keys{keyOf(a)};
    if (t == Table::Times) {
        a.Hidden = true;
        keys.push_back(keyOf(a));
        a.Hidden = false;
        a.HiddenA = true;
        keys.push_back(keyOf(a));
    } else if (t == Table::Minus) {
        keys.push_back(std::to_string(row) + "-" + std::to_string(column));
    }
    return keys;
}

std::vector<std::string> cellWindows(Table t) {
    return t == Table::Times ? timesTableWindows() : std::vector<std::string>{};
}

std::string cellName(Table t, int row, int column) {
    return cellKeys(t, row, column).front();
}

double shareMissed(const Cell& c) {
    return c.Tries > 0 ? double(c.Missed) / c.Tries : 0.0;
}

std::vector<record::Fact> mostMissed(const std::vector<record::Fact>& facts,
                                     const std::string& window, int limit) {
    std::vector<record::Fact> out;
    for (const record::Fact& f : facts)
        if (f.Window == window && f.Missed > 0) out.push_back(f);
    std::sort(out.begin(), out.end(), [](const record::Fact& x, const record::Fact& y) {
        if (x.Missed != y.Missed) return x.Missed > y.Missed;
        const long long l = (long long)x.Missed * y.Tries, r = (long long)y.Missed * x.Tries;
        if (l != r) return l > r;
        return x.Key < y.Key;
    });
    if (int(out.size()) > limit) out.resize(size_t(std::max(0, limit)));
    return out;
}

bool onPracticeSheet(const record::Fact& f, Facts kind) {
    return (kind == Facts::TimesTable ? timesFact(f) : readKey(f.Key)).has_value();
}

std::vector<SheetProblem> choosePractice(const std::vector<record::Fact>& facts,
                                         const std::vector<record::Try>& lastTries, Facts kind,
                                         int count) {
    // The facts as they go on paper, summed where the 九九 counts two keys as one fact.
    std::map<std::string, Candidate> byKey;
    for (const record::Fact& f : facts) {
        std::optional<Arithmetic> a = kind == Facts::TimesTable ? timesFact(f) : readKey(f.Key);
        if (!a) continue;
        Candidate& c = byKey[keyOf(*a)];
        c.Of = *a;
        c.Key = keyOf(*a);
        c.Tries += f.Tries;
        c.Missed += f.Missed;
    }
    // Misses in a row from the newest try: a right answer ends the run.
    std::set<std::string> ended;
    for (const record::Try& t : lastTries) {
        record::Fact f{.Window = t.Window, .Key = t.Of.Key};
        std::optional<Arithmetic> a = kind == Facts::TimesTable ? timesFact(f) : readKey(f.Key);
        if (!a) continue;
        const std::string key = keyOf(*a);
        auto it = byKey.find(key);
        if (it == byKey.end() || ended.count(key)) continue;
        if (t.Of.Mark == record::Verdict::Right)
            ended.insert(key);
        else
            ++it->second.Streak;
    }

    std::vector<Candidate> weak, known;
    for (auto& [key, c] : byKey)
        (c.Missed > 0 ? weak : known).push_back(c);
    if (weak.empty() || count <= 0) return {};
    std::sort(weak.begin(), weak.end(), worse);
    // Well known: most tried first.
    std::sort(known.begin(), known.end(), [](const Candidate& x, const Candidate& y) {
        return x.Tries != y.Tries ? x.Tries > y.Tries : x.Key < y.Key;
    });

    const int must = int(
        std::count_if(weak.begin(), weak.end(), [](const Candidate& c) { return c.Streak >= 2; }));
    const int knownShown =
        std::min<int>({int(known.size()), std::max(1, count / 7), std::max(0, count - must)});
    const int room = count - knownShown;

    std::vector<Arithmetic> chosen;
    std::set<std::string> onSheet;
    auto put = [&](const Arithmetic& a) {
        chosen.push_back(a);
        onSheet.insert(keyOf(a));
    };
    // Every fact missed in all of its last tries first, then the others worst first; then
    // back in the order of the worst.
    std::stable_partition(weak.begin(), weak.end(),
                          [](const Candidate& c) { return c.Streak >= 2; });
    if (int(weak.size()) > room) weak.resize(size_t(room));
    std::sort(weak.begin(), weak.end(), worse);
    for (const Candidate& c : weak)
        put(c.Of);
    // Too few: the worst once more, then facts next to the worst, then the worst again.
    const size_t distinct = chosen.size();
    for (size_t i = 0; i < distinct && int(chosen.size()) < room; ++i)
        if (weak[i].Streak >= 2 || shareMissed({weak[i].Tries, weak[i].Missed}) >= 0.5)
            put(weak[i].Of);
    // Nearby facts in rings around the worst: one more or one less in a number, then two …
    for (int d = 1; d <= 4 && int(chosen.size()) < room; ++d)
        for (size_t i = 0; i < distinct && int(chosen.size()) < room; ++i) {
            const Arithmetic& w = weak[i].Of;
            const int steps[6][2] = {{0, d}, {0, -d}, {d, 0}, {-d, 0}, {d, d}, {-d, -d}};
            for (const auto& s : steps) {
                if (int(chosen.size()) >= room) break;
                Arithmetic n = w;
                if (w.Kind == Arithmetic::Op::Divide) {
                    // Only the number divided moves, by whole steps of the divisor.
                    if (s[0] && s[1]) continue;
                    n.A += (s[1] ? s[1] * 2 - (s[1] > 0 ? 1 : -1) : s[0] * 2) * w.B;
                } else {
                    n.A += s[0];
                    n.B += s[1];
                }
                if (!sensible(n, w) || onSheet.count(keyOf(n)) || byKey.count(keyOf(n))) continue;
                put(n);
            }
        }
    for (size_t i = 0; int(chosen.size()) < room; i = (i + 1) % distinct)
        put(weak[i].Of);
    for (int i = 0; i < knownShown; ++i)
        put(known[size_t(i)].Of);

    // Mixed over the sheet by a fixed draw (the same facts give the same sheet), then a
    // problem asked twice is moved away from its twin so they are never side by side.
    std::vector<SheetProblem> sheet;
    for (const Arithmetic& a : chosen) {
        const std::string key = keyOf(a);
        sheet.push_back({questionOf(a), answerOf(a), byKey.count(key) ? key : std::string()});
    }
    uint32_t draw = 20261213;
    for (size_t i = sheet.size(); i > 1; --i) {
        draw = draw * 1664525u + 1013904223u;
        std::swap(sheet[i - 1], sheet[(draw >> 8) % i]);
    }
    for (size_t i = 1; i < sheet.size(); ++i) {
        if (sheet[i].Question != sheet[i - 1].Question) continue;
        for (size_t j = 0; j < sheet.size(); ++j) {
            const auto differs = [&](size_t k, const SheetProblem& p) {
                return k >= sheet.size() || sheet[k].Question != p.Question;
            };
            if (j + 1 >= i && j <= i + 1) continue; // itself and its neighbours
            // sheet[j] goes to i and sheet[i] to j: neither may then meet its twin.
            if (sheet[j].Question != sheet[i].Question && differs(i + 1, sheet[j]) &&
                (j == 0 || differs(j - 1, sheet[i])) && differs(j + 1, sheet[i]) &&
                sheet[j].Question != sheet[i - 1].Question) {
                std::swap(sheet[i], sheet[j]);
                break;
            }
        }
    }
    return sheet;
}

} // namespace records
