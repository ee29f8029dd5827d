// Each child's memory of the one-digit facts as the file keeps it (the memory table): answers
// folded into it by learning::evidence::fold, each memory read from the table when first
// needed, kept through a batch and written back once; and memories made again from the
// answers the file holds, every child's or a few children's.
//
// Not its job: the rule of the fold (learning::review), transactions (its callers run it
// inside their own), or reading memories for a window (SqliteStore::memories).
#pragma once

#include "platform/store/recorder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace store::sqlite {

class MemoryFold {
public:
    explicit MemoryFold(const QSqlDatabase& db);
    bool ready() const { return ok_; }
    // One answer of a child's, at a local time; a problem that is no one-digit fact, no try or
    // a re-ask (learning/evidence.h) is passed by. `fastMs` is the fast limit the answer was
    // timed against (0: the default).
    bool answer(const QString& name, const Problem& p, bool reask, const std::string& when,
                int fastMs);
    // Writes back every memory folded since the last save.
    bool save();

private:
    QSqlQuery load_, save_;
    bool ok_ = false;
    std::map<std::pair<QString, std::string>, FactMemory> memories_;
};

// Every child's memories made again from every answer the file holds, oldest first.
bool foldEveryChildAgain(const QSqlDatabase& db);
// The memories of these names (as their results hold them) made again from the answers they
// have; every other child's rows are left as they are.
bool foldAgain(const QSqlDatabase& db, const std::vector<QString>& names);
// One child's memories folded from the answers under all of her names together (a child
// typed under two names reads as one), kept nowhere; nothing when the file cannot be read.
std::optional<std::vector<FactMemory>> foldedFor(const QSqlDatabase& db,
                                                 const std::vector<QString>& names);

} // namespace store::sqlite
