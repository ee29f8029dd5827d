// かだい: work a teacher sets, as a pupil's computer keeps it and as both sides count it. A drill
// (its window), the exercise and level by their options' ids, how many sheets (ふくしゅう: how
// many minutes) from a first day to a last. Whether it is done is never stored: it is counted
// from the results, each result of the drill, exercise and level graded within its days once
// (ふくしゅう's results of its set by their minutes). Plain C++.
#pragma once

#include "learning/results.h"

#include <optional>
#include <string>
#include <vector>

namespace learning {

// Assignment itself is in results.h, where a record keeps it.

// Whether a result counts toward the assignment: its drill, exercise and level (ふくしゅう: its
// set, whatever its settings), graded within the assignment's days.
bool countsToward(const Assignment& a, const Entry& e);
// How much of it is done: the results that count, each once (ふくしゅう: their whole minutes).
int doneOf(const Assignment& a, const std::vector<Entry>& results);
// Whether it is current on a day ("yyyy-MM-dd").
bool currentOn(const Assignment& a, const std::string& day);
// The day n days after a day ("yyyy-MM-dd"; n may be negative).
std::string dayAfter(const std::string& day, int n);
// A day as a short date: "12/16" for "2026-12-16".
std::string monthDay(const std::string& day);
// Whether the assignment counts minutes (ふくしゅう) rather than sheets, as the catalogue says
// of its drill.
bool inMinutes(const Assignment& a);
// What it asks for in words: the drill as the menu names it, its exercise and level by their
// captions, with a gap between them ("九九　九九　ﾚﾍﾞﾙ１").
std::string titleOf(const Assignment& a, const std::string& gap);

// A class's assignment as its teacher sees it: for whom, and how far each pupil has got.
struct ClassWork {
    Assignment Of;
    std::vector<std::string> Accounts; // empty: the whole class
    struct Progress {
        int Done = 0;
        int BestPercent = 0; // the best score of the results that count, in percent
    };
    std::vector<std::pair<std::string, Progress>> Pupils; // by account, those who began
};

// How far a pupil has got with an assignment, from the pupil's results (those that do not count
// toward it are passed over); nothing when none counts. The pupil's computer and the teacher's
// view of the class count with this one rule: the class server hands over the results and
// decides nothing.
std::optional<ClassWork::Progress> progressOf(const Assignment& a,
                                              const std::vector<Entry>& results);

} // namespace learning
