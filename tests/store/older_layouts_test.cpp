// Every older layout of the record file, opened by this program: a file made as the layout
// left it (by the store's own steps up to it), holding a result written as that layout's
// program wrote one, is brought up to the newest layout, and the result, its problems, their
// sums, the child's memory of the facts and the class's work all read as they read now.
#include "learning/review.h"
#include "platform/store/sql_rows.h"
#include "platform/store/sqlite/sqlite_memory.h"
#include "platform/store/sqlite/sqlite_query.h"
#include "platform/store/sqlite/sqlite_schema.h"
#include "platform/store/store.h"
#include "store/record_fixture.h"

#include <QSqlError>
#include <QStringList>

#include <algorithm>
#include <map>
#include <tuple>

using namespace recordtest;
using learning::Filter;
using learning::Verdict;
using learning::fsrs::Rating;
namespace review = learning::review;
namespace sqlite = store::sqlite;

namespace {

constexpr auto Settle = std::chrono::seconds(5);
constexpr const char* Graded = "2026-11-02 09:15:00";
constexpr const char* Uid = "5b0c7d1e-3f4a-4b2c-9d8e-7f6a5b4c3d2e";

// What bringing a file to a layout has to say.
struct Told final : store::StoreReports {
    std::string problem;
    void tellProblem(std::string what) override { problem = std::move(what); }
    void tellNote(std::string) override {}
};

// じろう's 九九 sheet: 7×8 missed, 2×3 right.
const std::vector<learning::Problem> Sheet{{"7×8", "54", "56", Verdict::Wrong},
                                           {"2×3", "6", "6", Verdict::Right}};

class OlderLayout : public RecordFixture, public testing::WithParamInterface<int> {
protected:
    // The file as layout `layout` left it, with じろう's sheet written as its program wrote
    // one: the columns it had, options by their captions (by their ids from layout 10),
    // from layout 3 the problems and their sums, from 8 a memory (folded again when it is
    // brought up to date), from 9 the class's work.
    void makeFile(int layout) {
        RawFile raw(file());
        const QSqlDatabase db = raw.db();
        Told told;
        ASSERT_TRUE(sqlite::bringUpToDate(db, told, layout)) << told.problem;
        ASSERT_EQ(raw.one("PRAGMA user_version"), QString::number(layout));

        QSqlQuery query(db);
        QStringList columns{"at",    "window",     "title",   "exercise", "level",
                            "score", "full_score", "seconds", "name"};
        // Options by their captions until layout 10 kept their ids.
        const bool ids = layout >= 10;
        const QString exercise = ids ? "table" : "九九", level = ids ? "level-1" : "ﾚﾍﾞﾙ１";
        QVariantList values{Graded, "Form3", "九九", exercise, level, 17, 20, 95, "じろう"};
        if (layout >= 4) {
            columns << "uid"
                    << "account";
            values << Uid << "jiro";
        }
        if (layout >= 5) {
            columns << "finished"
                    << "blank";
            values << 1 << 0;
        }
        if (layout >= 8) {
            columns << "fast_ms";
            values << 0;
        }
        ASSERT_TRUE(sqlite::run(query,
                                "INSERT INTO results (" + columns.join(", ") + ") VALUES (" +
                                    store::sql::marks(values.size()) + ")",
                                values))
            << query.lastError().text().toStdString();
        const QVariant id = query.lastInsertId();
        if (layout < 3) return;

        for (int position = 0; position < int(Sheet.size()); ++position) {
            const learning::Problem& p = Sheet[position];
            const int missed = p.Mark == Verdict::Right ? 0 : 1;
            QStringList columns{"result_id", "position", "key", "typed", "answer", "verdict"};
            QVariantList values{id,
                                position,
                                QString::fromStdString(p.Key),
                                QString::fromStdString(p.Typed),
                                QString::fromStdString(p.Answer),
                                int(p.Mark)};
            if (layout >= 6) {
                columns << "name";
                values << "じろう";
            }
            if (layout >= 8) {
                columns << "ms";
                values << QVariant();
            }
            ASSERT_TRUE(sqlite::run(query,
                                    "INSERT INTO problems (" + columns.join(", ") + ") VALUES (" +
                                        store::sql::marks(values.size()) + ")",
                                    values));
            const QString key = QString::fromStdString(p.Key);
            ASSERT_TRUE(sqlite::run(query,
                                    "INSERT INTO problem_days (name, window, key, day, tries, "
                                    "missed) VALUES ('じろう', 'Form3', ?, '2026-11-02', 1, ?)",
                                    {key, missed}));
            ASSERT_TRUE(sqlite::run(query,
                                    "INSERT INTO problem_totals (name, window, key, tries, "
                                    "missed) VALUES ('じろう', 'Form3', ?, 1, ?)",
                                    {key, missed}));
        }
        if (layout < 8) return;

        // A memory as those layouts kept it, and wrong: the file's is folded again from its
        // answers when it is brought up to date.
        ASSERT_TRUE(raw.exec("INSERT INTO memory (name, key, stability, difficulty, last_day, "
                             "answers, lapses, last_rating) VALUES ('じろう', '7×8', 50, 2, 1, "
                             "9, 0, 4)"));
        if (layout < 9) return;

        ASSERT_TRUE(sqlite::run(query,
                                "INSERT INTO assignments (id, window, exercise, level, times, "
                                "first_day, last_day) VALUES (7, 'Form3', ?, ?, 3, "
                                "'2026-11-02', '2026-11-08')",
                                {exercise, level}));
    }
};

TEST_P(OlderLayout, IsBroughtUpToDateWithItsRowsReadRight) {
    const int layout = GetParam();
    makeFile(layout);
    if (HasFatalFailure()) return;

    // Opened by this program, which writes a sheet of its own into it.
    openRecord();
    store().add({.Window = "Form4", .Name = "さぶろう"});
    ASSERT_TRUE(store().flush(Settle)) << store().status();
    {
        RawFile raw(file());
        EXPECT_EQ(raw.one("PRAGMA user_version"), QString::number(sqlite::NewestLayout));
    }

    const Filter jiro{.Who = Filter::Names::One, .Name = "じろう"};
    const std::vector<learning::Entry> rows = store().all(jiro);
    ASSERT_EQ(rows.size(), 1u);
    const learning::Result& r = rows[0].Of;
    EXPECT_EQ(rows[0].When, Graded);
    EXPECT_EQ(std::tie(r.Window, r.Title, r.Exercise, r.Level, r.Name),
              std::tie("Form3", "九九", "table", "level-1", "じろう"));
    EXPECT_EQ(std::tuple(r.Score, r.FullScore, r.Seconds, r.Finished),
              std::tuple(17, 20, 95, true));

    // Its problems, their sums and the memory folded from them, where the layout had them.
    const bool problems = layout >= 3;
    std::vector<std::string> lines;
    for (const learning::Try& t : store().problems(jiro))
        lines.push_back(std::to_string(t.Position) + " " + t.Of.Key + " " + t.Of.Typed + " " +
                        t.Of.Answer + " " + std::to_string(int(t.Of.Mark)) + " " +
                        std::to_string(t.Of.Ms));
    using Lines = std::vector<std::string>;
    const Lines wantTries = problems ? Lines{"0 7×8 54 56 1 -1", "1 2×3 6 6 0 -1"} : Lines{};
    EXPECT_EQ(lines, wantTries);
    // The last tries of a fact are read along the child's own problem rows.
    EXPECT_EQ(store().tries(jiro, learning::Period::Everything, {"7×8", "2×3"}, {}, 10).size(),
              wantTries.size());
    using Sums = std::map<std::string, std::pair<int, int>>; // tries and misses by key
    Sums sums;
    for (const learning::Fact& f : store().facts(jiro, learning::Period::Everything))
        sums[f.Window + " " + f.Key] = {f.Tries, f.Missed};
    const Sums wantSums = problems ? Sums{{"Form3 7×8", {1, 1}}, {"Form3 2×3", {1, 0}}} : Sums{};
    EXPECT_EQ(sums, wantSums);
    std::map<std::string, learning::FactMemory> want;
    if (problems) {
        review::remember(want["7×8"], Rating::Again, review::dayOf(Graded));
        review::remember(want["2×3"], Rating::Hard, review::dayOf(Graded));
    }
    const std::vector<learning::FactMemory> memories = store().memories("じろう");
    ASSERT_EQ(memories.size(), want.size());
    for (const learning::FactMemory& m : memories) {
        const learning::FactMemory& w = want[m.Key];
        EXPECT_EQ(std::tuple(m.Answers, m.Lapses, m.Last), std::tuple(w.Answers, w.Lapses, w.Last))
            << m.Key;
        EXPECT_DOUBLE_EQ(m.Memory.Stability, w.Memory.Stability) << m.Key;
        EXPECT_DOUBLE_EQ(m.Memory.Difficulty, w.Memory.Difficulty) << m.Key;
        EXPECT_DOUBLE_EQ(m.LastDay, w.LastDay) << m.Key;
    }

    // The class's work, where the layout kept it, by its options' ids.
    using Work = std::vector<learning::Assignment>;
    const Work kept = layout >= 9
                          ? Work{{7, "Form3", "table", "level-1", 3, "2026-11-02", "2026-11-08"}}
                          : Work{};
    EXPECT_EQ(store().assignments(), kept);

    // And the sheet goes to the class server, with an id of its own and its problems.
    store::Store* queue = store().store();
    ASSERT_NE(queue, nullptr);
    const std::vector<store::Outgoing> out = queue->unsent(10, {});
    queue->endSync();
    const auto sent = std::find_if(out.begin(), out.end(),
                                   [](const store::Outgoing& o) { return o.Of.Name == "じろう"; });
    ASSERT_NE(sent, out.end());
    EXPECT_EQ(sent->Uid.size(), 36u);
    if (layout >= 4) {
        EXPECT_EQ(sent->Uid, Uid); // kept as it was made
    }
    EXPECT_EQ(sent->Account, layout >= 4 ? "jiro" : store::accountName());
    EXPECT_EQ(sent->Of.Level, "level-1");
    EXPECT_EQ(sent->Of.Problems.size(), problems ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutBeforeTheNewest, OlderLayout,
                         testing::Range(1, sqlite::NewestLayout),
                         [](const testing::TestParamInfo<int>& layout) {
                             return "Layout" + std::to_string(layout.param);
                         });

} // namespace
