#include "learning/assignments.h"

#include "learning/review.h"
#include "windows/windows.h"

#include <cstdio>

namespace learning {

bool inMinutes(const Assignment& a) {
    return windows::countedAs(a.Window) == windows::Counted::Minutes;
}

bool countsToward(const Assignment& a, const Entry& e) {
    const std::string day = e.When.substr(0, 10);
    if (day < a.FirstDay || day > a.LastDay || e.Of.Window != a.Window) return false;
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

std::string monthDay(const std::string& day) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return day;
    return std::to_string(m) + "/" + std::to_string(d);
}

std::string titleOf(const Assignment& a, const std::string& gap) {
    std::string title = windows::menuNameOf(a.Window);
    for (const std::string& part : {a.Exercise, a.Level})
        if (!part.empty()) title += gap + part;
    return title;
}

bool currentOn(const Assignment& a, const std::string& day) {
    return a.FirstDay <= day && day <= a.LastDay;
}

std::string dayAfter(const std::string& day, int n) {
    // Through days since 1970 and back (H. Hinnant's civil_from_days).
    long long z = (long long)review::dayOf(day) + n + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    const long long y = yoe + era * 400 + (m <= 2);
    char out[16];
    std::snprintf(out, sizeof out, "%04lld-%02d-%02d", y, m, d);
    return out;
}

} // namespace learning
