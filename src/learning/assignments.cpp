#include "learning/assignments.h"

#include "learning/local_time.h"

#include "windows/windows.h"
#include <algorithm>
#include <optional>

namespace learning {

bool inMinutes(const Assignment& a) {
    return windows::countedAs(a.Window) == windows::Counted::Minutes;
}

namespace {

// Whether a result's level is the work's. A drill counted in minutes (ふくしゅう) keeps its
// settings as its level, and the 段 it kept to at their end ("20もん・3びょう・7のだん"): work
// for some 段 counts only sessions kept to them.
bool levelCounts(const Assignment& a, const std::string& level) {
    if (!inMinutes(a)) return level == a.Level;
    if (a.Level.empty() || a.Level == windows::EveryDan) return true;
    const std::string tail = "・" + windows::captionOf(a.Window, windows::Choice::Level, a.Level);
    return level.size() > tail.size() && level.ends_with(tail);
}

} // namespace

bool countsToward(const Assignment& a, const Entry& e) {
    if (e.Of.Window != a.Window || !currentOn(a, dayOf(e.When).text())) return false;
    return e.Of.Exercise == a.Exercise && levelCounts(a, e.Of.Level);
}

int doneOf(const Assignment& a, const std::vector<Entry>& results) {
    const bool minutes = inMinutes(a);
    long long done = 0;
    for (const Entry& e : results)
        if (countsToward(a, e)) done += minutes ? e.Of.Seconds : 1;
    return int(minutes ? done / 60 : done);
}

std::optional<ClassWork::Progress> progressOf(const Assignment& a,
                                              const std::vector<Entry>& results) {
    std::optional<ClassWork::Progress> out;
    for (const Entry& e : results) {
        if (!countsToward(a, e)) continue;
        if (!out) out.emplace();
        out->BestPercent =
            std::max(out->BestPercent, e.Of.Score * 100 / std::max(1, e.Of.FullScore));
    }
    if (out) out->Done = doneOf(a, results);
    return out;
}

std::string monthDay(const std::string& day) {
    const std::optional<Day> d = Day::parse(day);
    return d ? d->monthDay() : day;
}

std::string titleOf(const Assignment& a, const std::string& gap) {
    std::string title = windows::menuNameOf(a.Window);
    for (const auto& [c, part] : {std::pair{windows::Choice::Exercise, &a.Exercise},
                                  std::pair{windows::Choice::Level, &a.Level}})
        if (!part->empty()) title += gap + windows::captionOf(a.Window, c, *part);
    return title;
}

bool currentOn(const Assignment& a, const std::string& day) {
    return a.FirstDay <= day && day <= a.LastDay;
}

std::string dayAfter(const std::string& day, int n) {
    return dayOf(day).plus(n).text();
}

} // namespace learning
