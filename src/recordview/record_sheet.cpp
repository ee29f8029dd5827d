// The record and the にがて view on paper: A4 pages of text, lines and shaded boxes, so what a
// parent or teacher prints is whole and can be searched, however many results there are.
#include "learning/local_time.h"
#include "platform/forms/plain_text.h"
#include "recordview/doc_flow.h"
#include "recordview/record_text.h"
#include "recordview/record_window.h"
#include "recordview/weak_spots_view.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace recordview {

using namespace forms;
using learning::Table;

namespace {

constexpr double LineHeight = 5.5;
constexpr double RowHeight = 6;
constexpr int SlipsPrinted = 40; // written problems listed under the table

} // namespace

Document frmRecord::recordDocument() {
    learning::Source& store = source();
    const learning::Filter f = Shown();
    const std::string who = nameChooser.text(), drill = drillChooser.text();
    DocFlow flow((class_ ? "クラスの きろく　" : "きろく　") + who + "　ドリル: " + drill,
                 Orientation::Portrait);
    const double margin = flow.left(), across = flow.across();
    flow.write(margin, across, LineHeight,
               forms::localNow("yyyy年M月d日 HH:mm") + " げんざい　" + practiceLabel.caption(),
               Gothic(9));
    flow.down(LineHeight + 3);

    // Each day: how many sheets, their mean score in points of a hundred and the minutes.
    struct Day {
        int Sheets = 0;
        double Percent = 0;
        long long Seconds = 0;
    };
    std::map<std::string, Day, std::greater<>> days;
    for (const learning::Entry& e : store.all(f)) {
        Day& d = days[learning::dayOf(e.When).text()];
        ++d.Sheets;
        d.Percent += e.Of.Score * 100.0 / std::max(1, e.Of.FullScore);
        d.Seconds += e.Of.Seconds;
    }
    const double columns[] = {margin + 2, margin + 42, margin + 72, margin + 122};
    const auto header = [&] {
        flow.write(columns[0], 40, RowHeight, "ひにち", Gothic(9, Bold));
        flow.write(columns[1], 28, RowHeight, "まいすう", Gothic(9, Bold), Black, Align::Right);
        flow.write(columns[2], 48, RowHeight, "へいきんの てんすう", Gothic(9, Bold), Black,
                   Align::Right);
        flow.write(columns[3], 40, RowHeight, "じかん", Gothic(9, Bold), Black, Align::Right);
        flow.down(RowHeight);
        flow.rule(-0.5, 0.4);
    };
    flow.write(margin, across, LineHeight, "1にちごとの まとめ（あたらしい ひから）",
               Gothic(10.5, Bold));
    flow.down(LineHeight + 1);
    header();
    for (const auto& [date, d] : days) {
        flow.room(RowHeight, header);
        flow.write(columns[0], 40, RowHeight, date, Gothic(9));
        flow.write(columns[1], 28, RowHeight, std::to_string(d.Sheets) + "まい", Gothic(9), Black,
                   Align::Right);
        flow.write(columns[2], 48, RowHeight,
                   std::to_string(int(std::lround(d.Percent / d.Sheets))) + "てん", Gothic(9),
                   Black, Align::Right);
        flow.write(columns[3], 40, RowHeight, std::to_string((d.Seconds + 30) / 60) + "ふん",
                   Gothic(9), Black, Align::Right);
        flow.down(RowHeight);
        flow.rule(-0.5);
    }
    if (days.empty()) {
        flow.write(columns[0], across, RowHeight, "まだ けっかが ありません", Gothic(9));
        flow.down(RowHeight);
    }
    flow.down(4);

    // The latest results, as the window lists them.
    flow.room(2 * LineHeight);
    flow.write(margin, across, LineHeight,
               "あたらしい けっか（ぜんぶで " + std::to_string(store.count(f)) + " こ、" +
                   std::to_string(LatestShown) + " こまで）",
               Gothic(10.5, Bold));
    flow.down(LineHeight + 1);
    for (const learning::Entry& e : store.latest(f, LatestShown)) {
        flow.room(LineHeight);
        flow.write(margin + 2, across - 2, LineHeight, ListLine(e), Gothic(9));
        flow.down(LineHeight);
    }
    Document doc = flow.take();
    doc.Title = (class_ ? "クラスのきろく_" : "きろく_") + who;
    return doc;
}

Document frmRecord::weakSpotsDocument() {
    return weakSpots.document("にがて　" + nameChooser.text() + "　ドリル: " + drillChooser.text() +
                              "　いつ: " + weakSpots.periodChooser.text());
}

Document WeakSpotsView::document(const std::string& heading) {
    DocFlow flow(heading, Orientation::Portrait);
    const double margin = flow.left(), across = flow.across();
    flow.write(margin, across, LineHeight,
               forms::localNow("yyyy年M月d日 HH:mm") + " げんざい　ひょう: " + tableChooser.text(),
               Gothic(9));
    flow.down(LineHeight + 2);

    // The table as it is shown: each cell's shade, and its misses and tries in the writing
    // that reads on it.
    constexpr double CellW = 15, CellH = 8;
    int shown = 0;
    while (shown < CellsAcross && cells[shown].visible())
        ++shown;
    for (int row = 0; row < shown; ++row) {
        for (int column = 0; column < shown; ++column) {
            const Label& cell = cells[row * CellsAcross + column];
            const double left = margin + column * CellW;
            flow.page().Boxes.push_back({.Left = left,
                                         .Top = flow.y(),
                                         .Width = CellW,
                                         .Height = CellH,
                                         .LineColor = 0x00808080,
                                         .LineWidth = 0.2,
                                         .Filled = true,
                                         .FillColor = cell.backColor()});
            const bool side = row == 0 || column == 0;
            flow.write(left, CellW, CellH, cell.caption(),
                       Gothic(side ? 9 : 8, side ? Bold : Weight::Regular), cell.foreColor(),
                       Align::Center);
        }
        flow.down(CellH);
    }
    flow.down(3);
    flow.paragraph(margin, across, LineHeight, legendLabel.caption(), Gothic(8));
    flow.down(3);

    // Written sums and differences whose carry or borrow was forgotten.
    const Table t = shownTable();
    if (t != Table::Times) {
        const std::vector<std::string>& slips =
            t == Table::Plus ? written_.CarrySlips : written_.BorrowSlips;
        if (!slips.empty()) {
            flow.room(2 * LineHeight);
            flow.write(margin, across, LineHeight,
                       "ひっさん: " +
                           std::string(t == Table::Plus ? learning::CarryForgottenName
                                                        : learning::BorrowForgottenName) +
                           " " + std::to_string(slips.size()) + "かい",
                       Gothic(10.5, Bold));
            flow.down(LineHeight + 1);
            for (size_t i = 0; i < slips.size() && i < size_t(SlipsPrinted); ++i) {
                flow.room(LineHeight);
                flow.write(margin + 2, across - 2, LineHeight, slips[i], Gothic(9));
                flow.down(LineHeight);
            }
            flow.down(3);
        }
    }

    // The most missed problems, as listed.
    flow.room(2 * LineHeight);
    flow.write(margin, across, LineHeight, mostMissedCaption.caption(), Gothic(10.5, Bold));
    flow.down(LineHeight + 1);
    for (int i = 0; i < mostMissedList.listCount(); ++i) {
        flow.room(LineHeight);
        flow.write(margin + 2, across - 2, LineHeight, mostMissedList.itemText(i), Gothic(9));
        flow.down(LineHeight);
    }
    Document doc = flow.take();
    doc.Title = "にがて";
    return doc;
}

} // namespace recordview
