#include "learning/assignments.h"

#include "learning/review.h"

#include <cstdio>

namespace learning {

namespace {
constexpr const char* Review = "frmReview";
}

bool countsToward(const Assignment& a, const Entry& e) {
    const std::string day = e.When.substr(0, 10);
    if (day < a.FirstDay || day > a.LastDay || e.Of.Window != a.Window) return false;
    if (a.Window == Review) return e.Of.Exercise == a.Exercise;
    return e.Of.Exercise == a.Exercise && e.Of.Level == a.Level;
}

int doneOf(const Assignment& a, const std::vector<Entry>& results) {
    long long done = 0;
    for (const Entry& e : results)
        if (countsToward(a, e)) done += a.Window == Review ? e.Of.Seconds : 1;
    return int(a.Window == Review ? done / 60 : done);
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
