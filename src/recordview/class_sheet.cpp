// The class view on paper: A4 landscape pages of text and lines, so every pupil and every
// column is printed whole and the PDF can be searched. The stuck pupils come first, with their
// reasons in full; then the table, its header on every page, as many pages as the class takes.
#include "learning/class_board.h"
#include "platform/forms/plain_text.h"
#include "recordview/class_window.h"
#include "recordview/doc_flow.h"
#include "recordview/look.h"

#include <algorithm>

namespace recordview {

using namespace forms;

namespace {

constexpr double LineHeight = 5.5;
constexpr double RowHeight = 6.5;
constexpr double NameWidth = 58, NoteWidth = 46;

} // namespace

Document frmClass::classDocument() const {
    const std::string title =
        "クラス　" + board_.ClassName + "　（" + forms::localNow("yyyy年M月d日 HH:mm") + " 現在）";
    DocFlow flow(title, Orientation::Landscape);
    const double margin = flow.left(), across = flow.across(), right = margin + across;
    const auto nameOf = [this](const std::string& w) { return DrillName(w, board_.Drills); };
    const std::vector<TableColumn> columns = ColumnsOf(board_);
    const size_t drills = columns.size();
    const double drillWidth = drills == 0 ? 0 : (across - NameWidth - NoteWidth) / double(drills);
    const auto write = [&](double left, double width, const std::string& text, Font font,
                           Color ink = Black, Align align = Align::Left) {
        flow.write(left, width, LineHeight, text, font, ink, align);
    };

    // The legend and the stuck pupils, every reason in full.
    flow.paragraph(margin, across, LineHeight,
                   "表の見方: 今週の枚数、最新の得点（%）と傾向（" + learning::trendRuleText() +
                       "）。●は今日 取り組んだ子。" + learning::stuckRuleText(!lesson_.empty()) +
                       "。",
                   Gothic(8));
    flow.down(2);
    for (const learning::ClassWork& w : board_.Work) {
        flow.paragraph(margin, across, LineHeight, "★かだい: " + WorkName(w), Gothic(8));
    }
    std::vector<std::pair<std::string, std::string>> stuck; // pupil, reason
    for (const std::string& account : order_)
        if (const learning::BoardRow* r = RowOf(account); r && r->stuck())
            for (const learning::StuckReason& why : learning::stuckReasons(*r, nameOf))
                stuck.emplace_back(PupilText(*r), why.Text);
    write(margin, across, stuck.empty() ? "つまずいている子: いません" : "つまずいている子",
          Gothic(11, Bold), StatusRed);
    flow.down(LineHeight + 1.5);
    for (const auto& [pupil, why] : stuck) {
        flow.room(LineHeight);
        write(margin + 4, 90, pupil, Gothic(10));
        write(margin + 96, across - 96, why, Gothic(10), StatusRed);
        flow.down(LineHeight);
    }
    flow.down(4);

    // The table: a header on every page, then a row per pupil in the view's order.
    const auto header = [&] {
        flow.rule(-1);
        write(margin + 1, NameWidth - 2, "名前", Gothic(9, Bold));
        for (size_t d = 0; d < drills; ++d)
            write(margin + NameWidth + double(d) * drillWidth, drillWidth,
                  ColumnHeader(columns[d], board_.Drills), Gothic(8, Bold), Black, Align::Center);
        write(right - NoteWidth + 1, NoteWidth - 2, "要注意", Gothic(9, Bold));
        flow.down(RowHeight);
        flow.rule(-1, 0.5);
    };
    flow.room(2 * RowHeight);
    header();
    for (const std::string& account : order_) {
        const learning::BoardRow* r = RowOf(account);
        if (!r) continue;
        flow.room(RowHeight, header);
        const bool isStuck = r->stuck();
        write(margin + 1, NameWidth - 2,
              std::string(r->PlayedToday ? "●" : "") + (isStuck ? "！" : "") + PupilText(*r),
              Gothic(9), isStuck ? StatusRed : Black);
        for (size_t d = 0; d < drills; ++d) {
            if (const learning::ClassWork* work = columns[d].Work) {
                const std::string text = WorkCellText(*work, r->Account);
                write(margin + NameWidth + double(d) * drillWidth, drillWidth, text, Gothic(8),
                      text == "未" ? StatusRed : Black, Align::Center);
                continue;
            }
            const auto it =
                std::find_if(r->Cells.begin(), r->Cells.end(), [&](const learning::BoardCell& c) {
                    return c.Window == columns[d].Window;
                });
            if (it == r->Cells.end()) continue;
            write(margin + NameWidth + double(d) * drillWidth, drillWidth,
                  (it->Stuck ? "！" : "") + CellText(*it), Gothic(8), it->Stuck ? StatusRed : Black,
                  Align::Center);
        }
        const std::string note = StuckNote(*r, board_.Drills);
        if (!note.empty())
            write(right - NoteWidth + 1, NoteWidth - 2, "！ " + note, Gothic(8), StatusRed);
        flow.down(RowHeight);
        flow.rule(-1);
    }
    if (order_.empty()) write(margin + 1, across, "まだ結果がありません", Gothic(9));
    Document doc = flow.take();
    doc.Title = "クラス " + board_.ClassName;
    return doc;
}

} // namespace recordview
