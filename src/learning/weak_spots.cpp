#include "learning/weak_spots.h"

#include "windows/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>

namespace learning {

namespace {

bool isTimesTableWindow(const std::string& w) {
    return windows::factsOf(w) == windows::Facts::TimesTable;
}

bool holdsFacts(const std::string& w) {
    return windows::factsOf(w) != windows::Facts::None;
}

// The 九九 fact a key of a times-table drill stands for, as "a×b".
std::optional<Arithmetic> timesFact(const std::string& window, const std::string& key) {
    if (!isTimesTableWindow(window)) return std::nullopt;
    std::optional<Arithmetic> a = factOf(key);
    if (!a || a->Kind != Arithmetic::Op::Times) return std::nullopt;
    if (a->A < 1 || a->A > 9 || a->B < 1 || a->B > 9) return std::nullopt;
    return a;
}

// The fact a problem of a drill stands for on a practice sheet of that kind.
std::optional<Arithmetic> practiceFact(const std::string& window, const std::string& key,
                                       PracticeOf kind) {
    if (kind == PracticeOf::TimesTable) return timesFact(window, key);
    if (!holdsFacts(window)) return std::nullopt;
    std::optional<Arithmetic> fact = factOf(key);
    if (kind == PracticeOf::Sums &&
        !(fact && fact->Kind == Arithmetic::Op::Plus && fact->A <= 9 && fact->B <= 9))
        return std::nullopt;
    // A difference of the tables, or of a written column after a borrow (13−6).
    if (kind == PracticeOf::Differences && !(fact && fact->Kind == Arithmetic::Op::Minus &&
                                             fact->B <= 9 && fact->A <= 18 && fact->A >= fact->B))
        return std::nullopt;
    return fact;
}

} // namespace

std::string practiceQuestion(const Arithmetic& a) {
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

namespace {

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

std::vector<std::string> timesTableWindows() {
    return windows::holding(windows::Facts::TimesTable);
}

std::vector<std::string> formsOf(const Arithmetic& fact) {
    Arithmetic a = fact;
    a.Hidden = a.HiddenA = false;
    std::vector<std::string> keys{keyOf(a)};
    if (a.Kind == Arithmetic::Op::Times && a.A > 0 && a.B > 0) {
        a.Hidden = true;
        keys.push_back(keyOf(a));
        a.Hidden = false;
        a.HiddenA = true;
        keys.push_back(keyOf(a));
    }
    return keys;
}

std::vector<std::string> formsOfKey(const std::string& key) {
    const std::optional<Arithmetic> a = factOf(key);
    return a ? formsOf(*a) : std::vector<std::string>{key};
}

FactTable tableOf(Table t, const std::vector<Fact>& facts) {
    FactTable table;
    table.Of = t;
    table.First = t == Table::Times ? 1 : 0;
    table.Last = 9;
    table.Cells.assign(size_t(table.side() * table.side()), {});
    const Arithmetic::Op op = t == Table::Plus ? Arithmetic::Op::Plus : Arithmetic::Op::Minus;
    for (const Fact& f : facts) {
        std::optional<Arithmetic> a;
        if (t == Table::Times) {
            a = timesFact(f.Window, f.Key);
        } else if (holdsFacts(f.Window)) {
            a = factOf(f.Key);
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
    return formsOf(a);
}

std::vector<std::string> cellWindows(Table t) {
    return windows::holding(t == Table::Times ? windows::Facts::TimesTable
                                              : windows::Facts::Arithmetic);
}

std::string cellName(Table t, int row, int column) {
    return cellKeys(t, row, column).front();
}

double shareMissed(const Cell& c) {
    return c.Tries > 0 ? double(c.Missed) / c.Tries : 0.0;
}

double missWeight(const Cell& c) {
    if (c.Tries <= 0 || c.Missed <= 0) return 0.0;
    constexpr double z = 1.2816; // one-sided 90 %
    const double n = c.Tries, p = std::min(1.0, double(c.Missed) / n);
    const double centre = p + z * z / (2 * n);
    const double spread = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    return std::max(0.0, (centre - spread) / (1 + z * z / n));
}

std::vector<Fact> mostMissed(const std::vector<Fact>& facts, const std::string& window, int limit) {
    // Summed by fact within the drill: "7×□=56" and "7×8" are one line, 7×8.
    std::map<std::string, Fact> byFact;
    for (const Fact& f : facts) {
        if (f.Window != window) continue;
        const std::optional<Arithmetic> a = holdsFacts(window) ? factOf(f.Key) : std::nullopt;
        const std::string key = a ? factKey(*a) : f.Key;
        Fact& sum = byFact[key];
        sum.Window = window;
        sum.Key = key;
        sum.Tries += f.Tries;
        sum.Missed += f.Missed;
    }
    std::vector<Fact> out;
    for (auto& [key, f] : byFact)
        if (f.Missed > 0) out.push_back(std::move(f));
    std::sort(out.begin(), out.end(), [](const Fact& x, const Fact& y) {
        if (x.Missed != y.Missed) return x.Missed > y.Missed;
        const long long l = (long long)x.Missed * y.Tries, r = (long long)y.Missed * x.Tries;
        if (l != r) return l > r;
        return x.Key < y.Key;
    });
    if (int(out.size()) > limit) out.resize(size_t(std::max(0, limit)));
    return out;
}

bool onPracticeSheet(const Fact& f, PracticeOf kind) {
    return practiceFact(f.Window, f.Key, kind).has_value();
}

namespace {
// The facts as they go on paper, summed over their forms and drills. Of the 九九 each goes
// as the plain product; a drill's own sheet asks each in the form it was missed most in.
std::map<std::string, Candidate> candidates(const std::vector<Fact>& facts, PracticeOf kind) {
    std::map<std::string, Candidate> byKey;
    std::map<std::string, int> formMissed; // the misses of the form each candidate shows
    for (const Fact& f : facts) {
        const std::optional<Arithmetic> fact = practiceFact(f.Window, f.Key, kind);
        if (!fact) continue;
        const std::string key = factKey(*fact);
        Candidate& c = byKey[key];
        const bool first = c.Tries == 0 && c.Missed == 0 && c.Key.empty();
        c.Key = key;
        c.Tries += f.Tries;
        c.Missed += f.Missed;
        if (kind == PracticeOf::TimesTable) {
            c.Of = *fact;
        } else if (first || f.Missed > formMissed[key]) {
            c.Of = *readKey(f.Key);
            formMissed[key] = f.Missed;
        }
    }
    return byKey;
}
} // namespace

std::vector<Fact> practiceFacts(const std::vector<Fact>& facts, PracticeOf kind) {
    std::vector<Fact> out;
    for (const auto& [key, c] : candidates(facts, kind))
        out.push_back({.Key = key, .Tries = c.Tries, .Missed = c.Missed});
    return out;
}

std::vector<SheetProblem> choosePractice(const std::vector<Fact>& facts,
                                         const std::vector<Try>& lastTries, PracticeOf kind,
                                         int count) {
    std::map<std::string, Candidate> byKey = candidates(facts, kind);
    // Misses in a row from the newest try: a right answer ends the run.
    std::set<std::string> ended;
    for (const Try& t : lastTries) {
        const std::optional<Arithmetic> a = practiceFact(t.Window, t.Of.Key, kind);
        if (!a) continue;
        const std::string key = factKey(*a);
        auto it = byKey.find(key);
        if (it == byKey.end() || ended.count(key)) continue;
        if (t.Of.Mark == Verdict::Right)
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
        onSheet.insert(factKey(a));
    };
    // Every fact missed in all of its last tries first, then the others worst first; then
    // back in the order of the worst.
    std::stable_partition(weak.begin(), weak.end(),
                          [](const Candidate& c) { return c.Streak >= 2; });
    if (int(weak.size()) > room) weak.resize(size_t(room));
    std::sort(weak.begin(), weak.end(), worse);
    for (const Candidate& c : weak)
        put(c.Of);
    // Too few: the worst once more (only those missed again and again: one slip is one place),
    // then facts next to the worst, then the worst again.
    const size_t distinct = chosen.size();
    for (size_t i = 0; i < distinct && int(chosen.size()) < room; ++i)
        if (weak[i].Streak >= 2 ||
            (weak[i].Missed >= 2 && shareMissed({weak[i].Tries, weak[i].Missed}) >= 0.5))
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
                if (!sensible(n, w) || onSheet.count(factKey(n)) || byKey.count(factKey(n)))
                    continue;
                put(n);
            }
        }
    // Still room: the worst again, those missed again and again when there are any.
    std::vector<size_t> again;
    for (size_t i = 0; i < distinct; ++i)
        if (weak[i].Missed >= 2) again.push_back(i);
    if (again.empty())
        for (size_t i = 0; i < distinct; ++i)
            again.push_back(i);
    for (size_t i = 0; int(chosen.size()) < room; i = (i + 1) % again.size())
        put(weak[again[i]].Of);
    for (int i = 0; i < knownShown; ++i)
        put(known[size_t(i)].Of);

    // Mixed over the sheet by a fixed draw (the same facts give the same sheet), then a
    // problem asked twice is moved away from its twin so they are never side by side.
    std::vector<SheetProblem> sheet;
    for (const Arithmetic& a : chosen) {
        const std::string key = factKey(a);
        sheet.push_back({practiceQuestion(a), answerOf(a), byKey.count(key) ? key : std::string()});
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

} // namespace learning
