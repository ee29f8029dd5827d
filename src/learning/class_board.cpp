#include "learning/class_board.h"

#include <algorithm>

namespace learning {

namespace {

double percent(const SheetScore& s) {
    return s.Score * 100.0 / std::max(1, s.Full);
}

std::string lastSheetsText() {
    return "最後の" + std::to_string(StuckSheets) + "枚がどれも" + std::to_string(StuckPercent) +
           "%未満";
}

std::string noRightAnswerText() {
    return std::to_string(NoRightAnswerMinutes) + "分間 正解なし";
}

} // namespace

std::string notYetText() {
    return "今日まだ";
}

bool BoardRow::stuck() const {
    return NoRightAnswer || !LessonNotDone.empty() ||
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
        row.NoRightAnswerIn = row.NoRightAnswer ? row.Recent.front().Window : std::string();
    }
}

void chooseLesson(Board& board, const std::string& window) {
    for (BoardRow& row : board.Rows) {
        const bool done = std::any_of(row.Cells.begin(), row.Cells.end(), [&](const BoardCell& c) {
            return c.Window == window && c.PlayedToday;
        });
        row.LessonNotDone = window.empty() || done ? std::string() : window;
    }
}

std::vector<StuckReason> stuckReasons(const BoardRow& row, const DrillName& nameOf) {
    std::vector<StuckReason> out;
    const auto about = [&](const std::string& window) {
        return window.empty() ? std::string() : nameOf(window) + "：";
    };
    if (row.NoRightAnswer)
        out.push_back({row.NoRightAnswerIn, about(row.NoRightAnswerIn) + noRightAnswerText()});
    if (!row.LessonNotDone.empty())
        out.push_back(
            {row.LessonNotDone, about(row.LessonNotDone) + notYetText() + "やっていない"});
    for (const BoardCell& c : row.Cells)
        if (c.Stuck) out.push_back({c.Window, about(c.Window) + lastSheetsText()});
    return out;
}

std::string stuckReason(const BoardRow& row, const DrillName& nameOf) {
    std::string why;
    for (const StuckReason& r : stuckReasons(row, nameOf))
        why += (why.empty() ? "" : "、") + r.Text;
    return why;
}

std::string trendRuleText() {
    return "前の" + std::to_string(StuckSheets - 1) + "枚より ↑良い →同じ ↓悪い";
}

std::string stuckRuleText(bool lesson) {
    return "要注意（！）: " + lastSheetsText() + "、または" + noRightAnswerText() +
           (lesson ? "、または授業のドリルを" + notYetText() + "やっていない" : "");
}

} // namespace learning
