#include "drills/review/stamp_card.h"

#include "learning/local_time.h"
#include "learning/problem_key.h"
#include "learning/review.h"
#include "windows/windows.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace drills {

using namespace forms;

namespace {

constexpr Color StampRed = 0x000000D0;
constexpr Color Grey = 0x00808080;
constexpr double Margin = 18;

} // namespace

StampCard stampCardOf(learning::Source& record, const learning::Filter& child,
                      const std::string& today) {
    StampCard card{.Name = child.Name, .Today = today};
    learning::Filter sessions = child;
    sessions.Window = std::string(windows::Review);
    sessions.Within = learning::Period::ThisMonth;
    for (const learning::Entry& e : record.all(sessions))
        if (e.Of.Finished) card.Stamped.push_back(learning::dayOf(e.When).text());
    card.Memories = record.memories(child.Name);
    return card;
}

std::array<bool, 9> fastDan(const std::vector<learning::FactMemory>& memories) {
    std::array<int, 9> fast{};
    for (const learning::FactMemory& m : memories) {
        const std::optional<learning::Arithmetic> a = learning::readKey(m.Key);
        if (!a || a->Kind != learning::Arithmetic::Op::Times || a->A < 1 || a->A > 9 || a->B < 1 ||
            a->B > 9 || m.Key != learning::factKey(*a))
            continue;
        if (m.fast()) ++fast[size_t(a->A - 1)];
    }
    std::array<bool, 9> out{};
    for (size_t i = 0; i < 9; ++i)
        out[i] = fast[i] == 9;
    return out;
}

Document stampCardDocument(const StampCard& card) {
    const learning::Day shown = learning::dayOf(card.Today);
    const int today = shown.day();
    std::set<int> stamped;
    for (const std::string& day : card.Stamped)
        if (const std::optional<learning::Day> d = learning::Day::parse(day);
            d && d->firstOfMonth() == shown.firstOfMonth())
            stamped.insert(d->day());
    // The weekday of the 1st (0 Sunday, as the card's first column) and the month's length.
    const int weekday = (shown.firstOfMonth().weekday() + 1) % 7;
    const int days = shown.daysInMonth();

    Document doc;
    doc.Title = "がんばりカード_" + card.Name;
    DocPage p;
    const double right = PageWidth - Margin, wide = right - Margin;
    p.Texts.push_back({.Left = Margin,
                       .Top = 12,
                       .Width = wide,
                       .Height = 13,
                       .Text = "がんばりカード",
                       .Font = Mincho(22, Bold)});
    p.Texts.push_back({.Left = Margin,
                       .Top = 12,
                       .Width = wide,
                       .Height = 13,
                       .Text = (card.Name.empty() ? std::string() : card.Name + " さん　") +
                               std::to_string(shown.year()) + "ねん " +
                               std::to_string(shown.month()) + "がつ",
                       .Font = Gothic(14),
                       .Alignment = Align::Right});
    p.Lines.push_back(
        {.X1 = Margin, .Y1 = 28, .X2 = right, .Y2 = 28, .LineColor = StampRed, .Width = 0.8});
    p.Texts.push_back({.Left = Margin,
                       .Top = 32,
                       .Width = wide,
                       .Height = 8,
                       .Text = "ふくしゅうを さいごまで やった ひに ◎ が つきます（" +
                               std::to_string(stamped.size()) + "にち）",
                       .Font = Gothic(11)});

    // The calendar: a row of weekdays, then a week a row.
    const double top = 44, cellW = wide / 7, cellH = 22, headH = 8;
    const char* weekdays[] = {"にち", "げつ", "か", "すい", "もく", "きん", "ど"};
    for (int c = 0; c < 7; ++c)
        p.Texts.push_back({.Left = Margin + c * cellW,
                           .Top = top,
                           .Width = cellW,
                           .Height = headH,
                           .Text = weekdays[c],
                           .Font = Gothic(11, Bold),
                           .ForeColor = c == 0 ? StampRed : Black,
                           .Alignment = Align::Center});
    const int weeks = (weekday + days + 6) / 7;
    for (int w = 0; w < weeks; ++w)
        for (int c = 0; c < 7; ++c) {
            const double x = Margin + c * cellW, y = top + headH + w * cellH;
            p.Boxes.push_back({.Left = x,
                               .Top = y,
                               .Width = cellW,
                               .Height = cellH,
                               .LineColor = Grey,
                               .LineWidth = 0.3});
            const int d = w * 7 + c - weekday + 1;
            if (d < 1 || d > days) continue;
            p.Texts.push_back({.Left = x + 1.5,
                               .Top = y + 1,
                               .Width = cellW - 3,
                               .Height = 6,
                               .Text = std::to_string(d),
                               .Font = Gothic(10, d == today ? Bold : Weight::Regular),
                               .ForeColor = c == 0 ? StampRed : Black});
            if (stamped.count(d))
                p.Texts.push_back({.Left = x,
                                   .Top = y + 6,
                                   .Width = cellW,
                                   .Height = cellH - 7,
                                   .Text = "◎",
                                   .Font = Gothic(30, Bold),
                                   .ForeColor = StampRed,
                                   .Alignment = Align::Center});
        }

    // The 九九's 段.
    const double danTop = top + headH + weeks * cellH + 12;
    const std::array<bool, 9> dan = fastDan(card.Memories);
    const int done = int(std::count(dan.begin(), dan.end(), true));
    p.Texts.push_back(
        {.Left = Margin,
         .Top = danTop,
         .Width = wide,
         .Height = 8,
         .Text = "九九の だん: ぜんぶ はやく こたえられたら ★（" + std::to_string(done) + "／9）",
         .Font = Gothic(11)});
    const double danW = wide / 9, danH = 24;
    for (int i = 0; i < 9; ++i) {
        const double x = Margin + i * danW, y = danTop + 10;
        p.Boxes.push_back({.Left = x,
                           .Top = y,
                           .Width = danW,
                           .Height = danH,
                           .LineColor = Grey,
                           .LineWidth = 0.3});
        p.Texts.push_back({.Left = x,
                           .Top = y + 1,
                           .Width = danW,
                           .Height = 7,
                           .Text = std::to_string(i + 1) + "のだん",
                           .Font = Gothic(10, Bold),
                           .Alignment = Align::Center});
        p.Texts.push_back({.Left = x,
                           .Top = y + 8,
                           .Width = danW,
                           .Height = danH - 9,
                           .Text = dan[size_t(i)] ? "★" : "",
                           .Font = Gothic(26, Bold),
                           .ForeColor = StampRed,
                           .Alignment = Align::Center});
    }
    doc.Pages.push_back(std::move(p));
    return doc;
}

} // namespace drills
