// The pauses between tries while the class server is away: none at first, doubling from the
// first pause up to the longest, and none again after a success.
#include "platform/classroom/backoff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using classroom::Backoff;
using std::chrono::milliseconds;

TEST(Backoff, PausesGrowOnFailureUpToTheLongestAndEndOnSuccess) {
    const struct {
        const char* what;
        long long first, longest;
        const char* tries;             // f: a try failed, s: a try went through
        std::vector<long long> pauses; // after each try, in ms
    } cases[] = {
        {"the sync's own pauses",
         1000,
         30000,
         "fffffff",
         {1000, 2000, 4000, 8000, 16000, 30000, 30000}},
        {"successes alone never pause", 1000, 30000, "ss", {0, 0}},
        {"the longest, not a doubling, caps the last step",
         1500,
         5000,
         "ffff",
         {1500, 3000, 5000, 5000}},
        {"a success at the longest starts again from the first",
         1000,
         4000,
         "ffffsff",
         {1000, 2000, 4000, 4000, 0, 1000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Backoff backoff{milliseconds(c.first), milliseconds(c.longest)};
        EXPECT_FALSE(backoff.pausing());
        std::vector<long long> pauses;
        for (const char* t = c.tries; *t; ++t) {
            if (*t == 'f')
                backoff.failed();
            else
                backoff.succeeded();
            pauses.push_back(backoff.pause().count());
        }
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(backoff.pausing(), pauses.back() > 0);
    }
}

// A server away over a long weekend: tens of thousands of failures keep the longest pause.
TEST(Backoff, AnEndlessRunOfFailuresStaysAtTheLongest) {
    Backoff backoff{milliseconds(1000), milliseconds(30000)};
    for (int i = 0; i < 100000; ++i)
        backoff.failed();
    EXPECT_EQ(backoff.pause(), milliseconds(30000));
    backoff.succeeded();
    EXPECT_FALSE(backoff.pausing());
}

} // namespace
