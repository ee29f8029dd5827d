// The learning record's plain vocabulary, shared by the sheets that hand in results, the store
// that keeps them, the class server that gathers them and the windows that read them: a result
// and its problems with their verdicts, a stored entry, the filters and periods a reader asks
// for, the facts and tries read back. Plain C++: no Qt, no SQL, no threads.
//
// ResultSink is what a sheet hands its result to; Source is what a record window reads from
// (this computer's record, or a class on the class server).
#pragma once

#include "learning/fsrs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace learning {

// How the sheet's own marking judged one problem: right, or not right with something typed,
// or not right with nothing (or only blanks) typed.
enum class Verdict { Right, Wrong, Empty };

// One problem of a graded sheet, as the sheet showed and marked it.
struct Problem {
    std::string Key;    // the problem's key (learning/problem_key.h): "2×7", "35+48", "□×6=42"
    std::string Typed;  // what the child typed (or pressed), as typed
    std::string Answer; // the right answer
    Verdict Mark = Verdict::Wrong;
    int Ms = -1; // milliseconds from the problem shown to its answer; -1 where a sheet has none
};

// One graded sheet, as a window reports it.
struct Result {
    std::string Window; // the window's name (windows/windows.h)
    std::string Title;  // the drill's own title
    // The chosen exercise and level by their options' ids (windows/windows.h: "table",
    // "level-2"; "add+sub" for a set), empty when the drill has no such choice; ふくしゅう's
    // level holds its settings ("20もん・3びょう").
    std::string Exercise;
    std::string Level;
    int Score = 0;
    int FullScore = 100;
    int Seconds = 0;  // the time the child took
    std::string Name; // the name typed in the sheet's name box (trimmed when stored; may be empty)
    std::vector<Problem> Problems; // every problem of the sheet, in the sheet's order
    // False for a set or series left before its end (the figure drill's ten answers, the
    // clock's hundred points): what was answered, kept as it is.
    bool Finished = true;
    // Where answers were timed (ふくしゅう): right within this many milliseconds was fast; 0 for
    // the usual limit.
    int FastMs = 0;
};

// Where a sheet hands in its result, once per grading. Never blocks and never throws.
class ResultSink {
public:
    virtual void add(Result r) noexcept = 0;

protected:
    ~ResultSink() = default;
};

// A stored row: the result, when it was graded (local time) and its key.
struct Entry {
    long long Id = 0;
    std::string When; // "yyyy-MM-dd HH:mm:ss", local time
    Result Of;
};

// A span of days up to now: from Monday, from the 1st, or all.
enum class Period { ThisWeek, ThisMonth, Everything, Today };

// Which rows a reader asks for; an empty field means every one.
struct Filter {
    enum class Names { Everyone, One } Who = Names::Everyone;
    std::string Name; // with Names::One; the empty name is a name too
    // With Names::One, other names typed by the same child (put together in the record);
    // the record fills them in itself.
    std::vector<std::string> AlsoNamed;
    std::string Window;                 // empty: every drill
    Period Within = Period::Everything; // results graded within it
};

// The drills a read of tries covers: those asked for (none: every drill), narrowed to the
// filter's drill when it names one. Nothing when the filter's drill is not among them.
inline std::optional<std::vector<std::string>> drillsOf(const Filter& f,
                                                        const std::vector<std::string>& asked) {
    if (f.Window.empty()) return asked;
    if (asked.empty() || std::find(asked.begin(), asked.end(), f.Window) != asked.end())
        return std::vector<std::string>{f.Window};
    return std::nullopt;
}

// A drill seen in the record.
struct Drill {
    std::string Window;
    std::string Title;
};

// A point of a chart: the time (milliseconds since 1970, UTC) and the mean score in percent
// of the full score and the mean seconds of the results it stands for.
struct Point {
    double When = 0;
    double Percent = 0;
    double Seconds = 0;
};
struct Series {
    std::vector<Point> Points;
    bool DailyMeans = false; // one point per day instead of one per result
};
// A named chart's points.
struct NamedSeries {
    std::string Name;
    Series Of;
};

// One problem (its key) of one drill, over the period: how often it was tried and how often
// it was not right (wrong or left empty).
struct Fact {
    std::string Window;
    std::string Key;
    int Tries = 0;
    int Missed = 0;
};
// Right and timed within the limit on this many different days, and a fact is fluent
// (learning/evidence.h).
inline constexpr int FluentDays = 2;

// One child's memory of one fact, folded from its answers (learning/evidence.h).
struct FactMemory {
    std::string Key;     // the fact's key, "7×8"
    fsrs::Memory Memory; // after its last answer
    double LastDay = 0;  // when it was last answered (local days since 1970)
    int Answers = 0;     // how many answers it has had (0: never seen)
    int Lapses = 0;      // how many of them, after the first, were Again
    fsrs::Rating Last = fsrs::Rating::Again;
    double FirstDay = -1; // when it was first answered (-1: never, or not known)
    // Different days with a right answer timed within the limit, since its last miss or slow
    // timed answer, and the last such day (-1: none).
    int FastDays = 0;
    double LastFastDay = -1;
    bool Slow = false; // its last timed answer was right but over the limit
    bool seen() const { return Answers > 0; }
    // Known well: right within the limit in its last timed answers on FluentDays different
    // days, with no miss since.
    bool fluent() const { return FastDays >= FluentDays; }
};

// かだい: work a teacher set, as a pupil's computer keeps it (learning/assignments.h counts it).
struct Assignment {
    long long Id = 0;     // the class server's
    std::string Window;   // the drill: "Form3" …, or "frmReview"
    std::string Exercise; // the option's id; ふくしゅう: the set's ("times")
    std::string Level;    // the option's id; empty when the sheet has none
    int Times = 1;        // sheets; ふくしゅう: minutes
    std::string FirstDay; // "yyyy-MM-dd"
    std::string LastDay;  // "yyyy-MM-dd"
    bool operator==(const Assignment&) const = default;
};

// One try of a problem, newest first where a list of them is read.
struct Try {
    std::string When; // "yyyy-MM-dd HH:mm:ss", local time
    std::string Name;
    std::string Window;
    Problem Of;
    int Position = 0; // its place on its sheet, from 0
};

// What the record windows read: this computer's record, or (on a teacher's computer) the
// class on the class server. Reads run on the calling thread.
class Source {
public:
    virtual ~Source() = default;

    virtual std::vector<std::string> names() = 0;
    virtual std::vector<Drill> drills() = 0;
    virtual std::vector<Entry> latest(const Filter& f, int limit) = 0;
    virtual std::vector<Entry> all(const Filter& f) = 0; // oldest first
    // The chart points of the results the filter shows: one per result, or the day's means
    // when there are more than perResultUpTo.
    virtual Series series(const Filter& f, int perResultUpTo = 400) = 0;
    // The same for each name apart, in one pass (daily means for all when any name has more
    // than perResultUpTo results).
    virtual std::vector<NamedSeries> seriesByName(const Filter& f, int perResultUpTo = 400) = 0;
    virtual long long count(const Filter& f) = 0;
    // Every problem of the results the filter shows within the period, summed by drill and
    // key; the facts of drills the filter leaves out are not read, nor the problems of a
    // sheet graded with nothing typed. Unordered.
    virtual std::vector<Fact> facts(const Filter& f, Period p) = 0;
    // The last tries (up to limit, newest first) of any of the keys in any of the windows
    // (drillsOf), for the names the filter shows, within the period. A sheet graded with
    // nothing typed has no tries.
    virtual std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                                   const std::vector<std::string>& windows, int limit) = 0;
    // Every problem of the results the filter shows, oldest result first, each result's
    // problems in the sheet's order.
    virtual std::vector<Try> problems(const Filter& f) = 0;
    // A child's memory of each one-digit fact it has answered (none where nothing keeps them).
    virtual std::vector<FactMemory> memories(const std::string& /*name*/) { return {}; }
    // The answers of the filter's results in a period that were timed one by one (ふくしゅう's),
    // oldest first.
    virtual std::vector<Try> timed(const Filter& /*f*/, Period /*p*/) { return {}; }
    // The work the class's teacher set, as last fetched from the class server (none without
    // one).
    virtual std::vector<Assignment> assignments() { return {}; }
    // Erases the results the filter shows (within its period), with their problems and their
    // tries; returns how many results, or -1 when it failed or is not allowed.
    virtual long long erase(const Filter& f) = 0;
    // One child typed under two names ("はなこ", "ハナコ"): from now on `name` reads as part of
    // `child` wherever a name is chosen, and names() lists only `child`. Kept in the record;
    // the results keep the names they were typed with. False when it failed or is not
    // allowed (a class server's accounts are not put together).
    virtual bool putTogether(const std::string& /*name*/, const std::string& /*child*/) {
        return false;
    }
    // Undoes it: every name put together with `child` stands apart again.
    virtual bool putApart(const std::string& /*child*/) { return false; }
    // The names put together with `child`, apart from its own.
    virtual std::vector<std::string> togetherWith(const std::string& /*child*/) { return {}; }
    // What is wrong with what it reads, in one line for a parent or teacher; empty when all
    // is well.
    virtual std::string status() const = 0;
};

} // namespace learning
