// The layouts of the record file, oldest first, as a table of steps: each takes a file from
// the layout before it to its own, by its statements and, for a few, work of their own. A
// file is brought up to date by the steps it has not had, in order.
//
// Not its job: opening or checking the file (SqliteStore::openWriter), the memory fold that
// step 8 runs (sqlite_memory.h), or what the rows mean to the reads.
#pragma once

#include "platform/store/store.h"

#include <QSqlDatabase>

#include <vector>

namespace store::sqlite {

// The newest layout this program knows; older files are brought up to it, newer ones left
// alone.
inline constexpr int NewestLayout = 11;

struct Step {
    int To;                                         // the layout the step leaves the file in
    std::vector<const char*> Sql;                   // its statements, in order
    bool (*Then)(const QSqlDatabase& db) = nullptr; // work of its own after the statements
};
// Steps 1 … NewestLayout.
const std::vector<Step>& layoutSteps();

// Brings the file up to layout `to` (the newest unless told: tests make older layouts with
// it). Each step runs in its own write transaction and reads the file's layout again inside
// it, so that two copies of the program starting together do not both run it. What is wrong
// is told through `reports`.
bool bringUpToDate(const QSqlDatabase& db, StoreReports& reports, int to = NewestLayout);

} // namespace store::sqlite
