// What the class server's errors say to a child and a teacher: each cause its own sentence,
// read from the SQLSTATE and the server's message as PostgreSQL words them.
#include "platform/classroom/pg/pg_conninfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using classroom::PgTrouble;

TEST(PgTrouble, EachCauseHasItsOwnSentence) {
    struct Case {
        const char* Sqlstate;
        const char* Message;
        PgTrouble Want;
    };
    const std::vector<Case> cases{
        {"54000", "more than 100 results a minute for this class", PgTrouble::TooManyResults},
        {"54000", "too many notifications in the NOTIFY queue", PgTrouble::NotificationsFull},
        {"54000", "statement too complex", PgTrouble::TooComplex},
        {"23514", "new row for relation \"results\" violates check constraint \"results_at\"",
         PgTrouble::ClockAhead},
        {"23514", "new row for relation \"results\" violates check constraint \"results_score\"",
         PgTrouble::Refused},
        {"57014", "canceling statement due to statement timeout", PgTrouble::NoAnswer},
        {"28P01", "password authentication failed for user \"k2-1\"", PgTrouble::WrongPassword},
        {"", "could not connect to server: Connection refused", PgTrouble::NoServer},
    };
    std::vector<std::string> sentences;
    for (const Case& c : cases) {
        EXPECT_EQ(classroom::pgTroubleOf(c.Sqlstate, c.Message), c.Want) << c.Message;
        sentences.push_back(classroom::pgTroubleText(c.Want));
    }
    // No two causes read alike.
    for (size_t i = 0; i < sentences.size(); ++i)
        for (size_t j = i + 1; j < sentences.size(); ++j)
            if (cases[i].Want != cases[j].Want)
                EXPECT_NE(sentences[i], sentences[j]) << cases[i].Message;
    EXPECT_NE(classroom::pgTroubleText(PgTrouble::ClockAhead).find("とけい"), std::string::npos);
}

} // namespace
