#include "learning/class_board.h"

#include <algorithm>

namespace learning {

namespace {

double percent(const SheetScore& s) {
    return s.Score * 100.0 / std::max(1, s.Full);
}

std::string lastSheetsText() {
    return "さいごの " + std::to_string(StuckSheets) + "まい " + std::to_string(StuckPercent) +
           "てん みまん";
}

std::string noRightAnswerText() {
    return std::to_string(NoRightAnswerMinutes) + "ふん せいかい なし";
}

} // namespace

bool BoardRow::stuck() const {
    return NoRightAnswer ||
           std::any_of(Cells.begin(), Cells.end(), [](const BoardCell& c) { return c.Stuck; });
}

int trendOf(const std::vector<SheetScore>& newestFirst) {
    if (newestFirst.size() < 2) return 0;
    const size_t compared = std::min(newestFirst.size(), size_t(StuckSheets));
    double before = 0;
    for (size_t i = 1; i < compared; ++i)
        before += percent(newestFirst[i]);
    before /= double(compared - 1);
    const double now = percent(newestFirst.front());
    return now > before ? 1 : now < before ? -1 : 0;
}

bool stuckOn(const std::vector<SheetScore>& newestFirst) {
    if (newestFirst.size() < size_t(StuckSheets)) return false;
    return std::all_of(
        newestFirst.begin(), newestFirst.begin() + StuckSheets,
        [](const SheetScore& s) { return s.Score * 100 < StuckPercent * std::max(1, s.Full); });
}

bool noRightAnswer(const std::vector<RecentSheet>& newestFirst) {
    double playing = 0; // seconds from the start of the oldest sheet since the last right one
    for (const RecentSheet& s : newestFirst) {
        if (s.AnyRight) break;
        playing = std::max(playing, s.BegunSecondsAgo);
    }
    return playing >= NoRightAnswerMinutes * 60;
}

void settle(Board& board) {
    for (BoardRow& row : board.Rows) {
        for (BoardCell& cell : row.Cells) {
            if (!cell.Last.empty()) {
                cell.LatestScore = cell.Last.front().Score;
                cell.LatestFull = cell.Last.front().Full;
            }
            cell.Trend = trendOf(cell.Last);
            cell.Stuck = stuckOn(cell.Last);
        }
        row.NoRightAnswer = noRightAnswer(row.Recent);
    }
}

std::string stuckReason(const BoardRow& row,
                        const std::function<std::string(const std::string&)>& titleOf) {
    std::string why;
    if (row.NoRightAnswer) why = noRightAnswerText();
    for (const BoardCell& c : row.Cells)
        if (c.Stuck) why += (why.empty() ? "" : "、") + titleOf(c.Window) + " " + lastSheetsText();
    return why;
}

std::string trendRuleText() {
    return "まえの " + std::to_string(StuckSheets - 1) + "まいより ↑ よい → おなじ ↓ わるい。";
}

} // namespace learning
