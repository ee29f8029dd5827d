// The class view on paper: A4 landscape pages of text and lines, so every pupil and every
// column is printed whole and the PDF can be searched. The stuck pupils come first, with their
// reasons in full; then the table, its header on every page, as many pages as the class takes.
#include "learning/class_board.h"
#include "platform/forms/plain_text.h"
#include "recordview/class_window.h"
#include "recordview/look.h"

#include <algorithm>

namespace recordview {

using namespace forms;

namespace {

constexpr double Margin = 12;
constexpr double Wide = PageHeight; // landscape: the long side across
constexpr double High = PageWidth;
constexpr double LineHeight = 5.5;
constexpr double RowHeight = 6.5;
constexpr double NameWidth = 58, NoteWidth = 46;
constexpr Color HeaderGrey = 0x00606060;

// A page with the class's name, when it was printed and its number written at the bottom.
DocPage pageOf(const std::string& title, int number) {
    DocPage p;
    p.Texts.push_back({.Left = Margin,
                       .Top = 8,
                       .Width = Wide - 2 * Margin,
                       .Height = 9,
                       .Text = title,
                       .Font = Gothic(14, Bold)});
    p.Lines.push_back({.X1 = Margin, .Y1 = 18, .X2 = Wide - Margin, .Y2 = 18, .Width = 0.5});
    p.Texts.push_back({.Left = Margin,
                       .Top = High - 9,
                       .Width = Wide - 2 * Margin,
                       .Height = 5,
                       .Text = std::to_string(number) + "ページ",
                       .Font = Gothic(8),
                       .ForeColor = HeaderGrey,
                       .Alignment = Align::Right});
    return p;
}

} // namespace

Document frmClass::classDocument() const {
    Document doc;
    doc.Title = "クラス " + board_.ClassName;
    doc.Turned = Orientation::Landscape;
    const std::string title =
        "クラス　" + board_.ClassName + "　（" + forms::localNow("yyyy年M月d日 HH:mm") + " 現在）";
    const auto nameOf = [this](const std::string& w) { return DrillName(w, board_.Drills); };
    const size_t drills = board_.Drills.size();
    const double drillWidth =
        drills == 0 ? 0 : (Wide - 2 * Margin - NameWidth - NoteWidth) / double(drills);
    const double bottom = High - 12;

    doc.Pages.push_back(pageOf(title, 1));
    double y = 21;
    const auto newPage = [&] {
        doc.Pages.push_back(pageOf(title, int(doc.Pages.size()) + 1));
        y = 21;
    };
    const auto write = [&](double left, double width, const std::string& text, Font font,
                           Color ink = Black, Align align = Align::Left) {
        doc.Pages.back().Texts.push_back({.Left = left,
                                          .Top = y,
                                          .Width = width,
                                          .Height = LineHeight,
                                          .Text = text,
                                          .Font = font,
                                          .ForeColor = ink,
                                          .Alignment = align});
    };

    // The legend and the stuck pupils, every reason in full.
    write(Margin, Wide - 2 * Margin,
          "表の見方: 今週の枚数、最新の得点（%）と傾向（" + learning::trendRuleText() +
              "）。●は今日 取り組んだ子。" + learning::stuckRuleText() + "。",
          Gothic(8));
    y += LineHeight + 2;
    std::vector<std::pair<std::string, std::string>> stuck; // pupil, reason
    for (const std::string& account : order_)
        if (const learning::BoardRow* r = RowOf(account); r && r->stuck())
            for (const learning::StuckReason& why : learning::stuckReasons(*r, nameOf))
                stuck.emplace_back(PupilText(*r), why.Text);
    write(Margin, Wide - 2 * Margin,
          stuck.empty() ? "つまずいている子: いません" : "つまずいている子", Gothic(11, Bold),
          StatusRed);
    y += LineHeight + 1.5;
    for (const auto& [pupil, why] : stuck) {
        if (y + LineHeight > bottom) newPage();
        write(Margin + 4, 90, pupil, Gothic(10));
        write(Margin + 96, Wide - 2 * Margin - 96, why, Gothic(10), StatusRed);
        y += LineHeight;
    }
    y += 4;

    // The table: a header on every page, then a row per pupil in the view's order.
    const auto header = [&] {
        const double top = y;
        write(Margin + 1, NameWidth - 2, "名前", Gothic(9, Bold));
        for (size_t d = 0; d < drills; ++d)
            write(Margin + NameWidth + double(d) * drillWidth, drillWidth,
                  nameOf(board_.Drills[d].Window), Gothic(8, Bold), Black, Align::Center);
        write(Wide - Margin - NoteWidth + 1, NoteWidth - 2, "要注意", Gothic(9, Bold));
        y += RowHeight;
        DocPage& p = doc.Pages.back();
        p.Lines.push_back({.X1 = Margin, .Y1 = top - 1, .X2 = Wide - Margin, .Y2 = top - 1});
        p.Lines.push_back(
            {.X1 = Margin, .Y1 = y - 1, .X2 = Wide - Margin, .Y2 = y - 1, .Width = 0.5});
    };
    if (y + 2 * RowHeight > bottom) newPage();
    header();
    for (const std::string& account : order_) {
        const learning::BoardRow* r = RowOf(account);
        if (!r) continue;
        if (y + RowHeight > bottom) {
            newPage();
            header();
        }
        const bool isStuck = r->stuck();
        write(Margin + 1, NameWidth - 2,
              std::string(r->PlayedToday ? "●" : "") + (isStuck ? "！" : "") + PupilText(*r),
              Gothic(9), isStuck ? StatusRed : Black);
        for (size_t d = 0; d < drills; ++d) {
            const auto it =
                std::find_if(r->Cells.begin(), r->Cells.end(), [&](const learning::BoardCell& c) {
                    return c.Window == board_.Drills[d].Window;
                });
            if (it == r->Cells.end()) continue;
            write(Margin + NameWidth + double(d) * drillWidth, drillWidth,
                  (it->Stuck ? "！" : "") + CellText(*it), Gothic(8), it->Stuck ? StatusRed : Black,
                  Align::Center);
        }
        const std::string note = StuckNote(*r, board_.Drills);
        if (!note.empty())
            write(Wide - Margin - NoteWidth + 1, NoteWidth - 2, "！ " + note, Gothic(8), StatusRed);
        y += RowHeight;
        doc.Pages.back().Lines.push_back(
            {.X1 = Margin, .Y1 = y - 1, .X2 = Wide - Margin, .Y2 = y - 1, .Width = 0.2});
    }
    if (order_.empty()) write(Margin + 1, Wide - 2 * Margin, "まだ結果がありません", Gothic(9));
    return doc;
}

} // namespace recordview
