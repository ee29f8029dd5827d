/*
 * Builds the printable stamp card in two steps: stampCardOf gathers from the record the days this
 * month on which a review session was finished, plus the child's fact memories, and
 * stampCardDocument lays them out as one page. The page has a heading line, then a month calendar
 * with a ◎ on each stamped day, then three rows of nine boxes for the times table, the sums and
 * the differences. Each box is starred when fluentRows finds all nine of that row's facts fluent.
 * fastDan is fluentRows kept to the times table.
 */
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
    // The child's filter is copied and narrowed to review-window entries of this month. Only
    // finished sessions give a stamp, so a session left midway counts for nothing. Each finished
    // session adds its day as text, so two sessions on one day give two equal entries.
    StampCard card{.Name = child.Name, .Today = today};
    learning::Filter sessions = child;
    sessions.Window = std::string(windows::Review);
    sessions.Within = learning::Period::ThisMonth;
    for (const learning::Entry& e : record.all(sessions))
        if (e.Of.Finished) card.Stamped.push_back(learning::dayOf(e.When).text());
    card.Memories = record.memories(child.Name);
    return card;
}

std::array<bool, 9> fluentRows(const std::vector<learning::FactMemory>& memories,
                               learning::review::Set set) {
    // Counts, per row, the fluent memories that belong to the set. A row is marked only when its
    // count is exactly nine, so 7のだん is starred once 7×1 through 7×9 are all fluent.
    std::array<int, 9> fluent{};
    for (const learning::FactMemory& m : memories) {
        if (!m.fluent() || learning::review::setOf(m.Key) != set) continue;
        const std::optional<learning::Arithmetic> a = learning::readKey(m.Key);
        // The 九九 and the sums by their first number, the differences by what is taken away.
        const int row = set == learning::review::Set::Differences ? a->B : a->A;
        // A row outside 1 to 9 is skipped rather than indexed. For instance 12 − 3 counts toward
        // row 3.
        if (row >= 1 && row <= 9) ++fluent[size_t(row - 1)];
    }
    std::array<bool, 9> out{};
    for (size_t i = 0; i < 9; ++i)
        out[i] = fluent[i] == 9;
    return out;
}

std::array<bool, 9> fastDan(const std::vector<learning::FactMemory>& memories) {
    return fluentRows(memories, learning::review::Set::TimesTable);
}

Document stampCardDocument(const StampCard& card) {
    const learning::Day shown = learning::dayOf(card.Today);
    const int today = shown.day();
    // Only stamps in the same month as Today are kept, and the set turns several sessions on one
    // day into one stamp, so the count in the note is a count of days.
    std::set<int> stamped;
    for (const std::string& day : card.Stamped)
        if (const std::optional<learning::Day> d = learning::Day::parse(day);
            d && d->firstOfMonth() == shown.firstOfMonth())
            stamped.insert(d->day());
    // The weekday of the 1st (0 Monday, as the card's first column, the week of a Japanese
    // school) and the month's length.
    const int weekday = shown.firstOfMonth().weekday();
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
    // Drawn on the same band as the title but right-aligned, so the title and the name share one
    // line. With no name, only the year and month show.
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
    const double top = 44, cellW = wide / 7, cellH = 17, headH = 8;
    const char* weekdays[] = {"月", "火", "水", "木", "金", "土", "日"};
    constexpr int Sunday = 6;
    for (int c = 0; c < 7; ++c)
        p.Texts.push_back({.Left = Margin + c * cellW,
                           .Top = top,
                           .Width = cellW,
                           .Height = headH,
                           .Text = weekdays[c],
                           .Font = Gothic(11, Bold),
                           .ForeColor = c == Sunday ? StampRed : Black,
                           .Alignment = Align::Center});
    // The rows needed are the days plus the blanks before the 1st, rounded up to whole weeks. A
    // 31-day month starting on Saturday (weekday 5) needs (5 + 31 + 6) / 7 = 6 rows; a 28-day
    // month starting on Monday needs (0 + 28 + 6) / 7 = 4.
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
            // Gives the cell's day of the month. With the 1st on a Wednesday (weekday 2), the
            // first row's Wednesday cell gives 0 × 7 + 2 − 2 + 1 = 1. Cells before the 1st or past
            // the month's end keep their box but get no number.
            const int d = w * 7 + c - weekday + 1;
            if (d < 1 || d > days) continue;
            p.Texts.push_back({.Left = x + 1.5,
                               .Top = y + 1,
                               .Width = cellW - 3,
                               .Height = 6,
                               .Text = std::to_string(d),
                               .Font = Gothic(10, d == today ? Bold : Weight::Regular),
                               .ForeColor = c == Sunday ? StampRed : Black});
            // Today's number is drawn bold above; a stamped day also gets a large ◎ below its
            // number.
            if (stamped.count(d))
                p.Texts.push_back({.Left = x,
                                   .Top = y + 6,
                                   .Width = cellW,
                                   .Height = cellH - 7,
                                   .Text = "◎",
                                   .Font = Gothic(26, Bold),
                                   .ForeColor = StampRed,
                                   .Alignment = Align::Center});
        }

    // The 九九's 段, then the sums and the differences by nine, each with its ★ once all its
    // facts are fluent.
    struct Row {
        learning::review::Set Set;
        const char* Heading;
        std::string (*Label)(int);
    };
    // Each row pairs a set with how its nine boxes are labelled. The box index i + 1 is the row
    // number that fluentRows uses.
    const Row rows[] = {
        {learning::review::Set::TimesTable, "九九の だん",
         [](int i) { return std::to_string(i) + "のだん"; }},
        {learning::review::Set::Sums, "たしざん", [](int i) { return std::to_string(i) + "＋□"; }},
        {learning::review::Set::Differences, "ひきざん",
         [](int i) { return "□−" + std::to_string(i); }},
    };
    const double danW = wide / 9, danH = 20, rowH = danH + 14;
    // The first row starts 10 below the calendar, whose height depends on its number of weeks.
    // Each row then takes danH + 14 = 34: the heading, the 20-high boxes starting 10 below it, and
    // a gap of 4.
    double rowTop = top + headH + weeks * cellH + 10;
    for (const Row& row : rows) {
        const std::array<bool, 9> stars = fluentRows(card.Memories, row.Set);
        const int done = int(std::count(stars.begin(), stars.end(), true));
        p.Texts.push_back({.Left = Margin,
                           .Top = rowTop,
                           .Width = wide,
                           .Height = 8,
                           .Text = std::string(row.Heading) + ": ぜんぶ はやく こたえられたら ★（" +
                                   std::to_string(done) + "／9）",
                           .Font = Gothic(11)});
        for (int i = 0; i < 9; ++i) {
            const double x = Margin + i * danW, y = rowTop + 10;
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
                               .Text = row.Label(i + 1),
                               .Font = Gothic(10, Bold),
                               .Alignment = Align::Center});
            p.Texts.push_back({.Left = x,
                               .Top = y + 7,
                               .Width = danW,
                               .Height = danH - 8,
                               .Text = stars[size_t(i)] ? "★" : "",
                               .Font = Gothic(22, Bold),
                               .ForeColor = StampRed,
                               .Alignment = Align::Center});
        }
        rowTop += rowH;
    }
    // The whole card is built as a single page.
    doc.Pages.push_back(std::move(p));
    return doc;
}

} // namespace drills
