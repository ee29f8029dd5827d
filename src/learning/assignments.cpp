#include "learning/assignments.h"

#include "learning/local_time.h"

#include "windows/windows.h"
#include <algorithm>
#include <optional>

namespace learning {

bool inMinutes(const Assignment& a) {
    return windows::countedAs(a.Window) == windows::Counted::Minutes;
}

bool countsToward(const Assignment& a, const Entry& e) {
    if (e.Of.Window != a.Window || !currentOn(a, dayOf(e.When).text())) return false;
    // A drill counted in minutes keeps only its settings as its level.
    return e.Of.Exercise == a.Exercise && (inMinutes(a) || e.Of.Level == a.Level);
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
