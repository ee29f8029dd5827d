// Recorder: the learning record, one SQLite file in the user's data folder holding a row for
// every graded sheet. Windows hand it a Result once per grading and never wait on it: add()
// only queues the row, and a writer thread of its own stores it. Whatever goes wrong with the
// file (a folder that cannot be written, a full disk, a corrupt file, a second copy of the
// program holding the lock) never reaches a sheet; it is kept as a one-line status that the
// record window shows. A corrupt file is moved aside with the date in its name, never
// deleted, and a new one is started.
//
// Reading (for the record window) runs on the caller's thread over a connection of its own;
// write-ahead logging lets it read while the writer, or another copy of the program, writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace record {

enum class ClassRole;
class ClassReader;

// How the sheet's own marking judged one problem: right, or not right with something typed,
// or not right with nothing (or only blanks) typed.
enum class Verdict { Right, Wrong, Empty };

// One problem of a graded sheet, as the sheet showed and marked it.
struct Problem {
    std::string Key; // reads like the problem as shown: "2×7", "35+48", "□×6=42", "3:25 短い針"
    std::string Typed;  // what the child typed (or pressed), as typed
    std::string Answer; // the right answer
    Verdict Mark = Verdict::Wrong;
};

// One graded sheet, as a window reports it.
struct Result {
    std::string Window;   // the window's name: "Form4" …
    std::string Title;    // the drill's own title
    std::string Exercise; // the chosen exercise, empty when the drill has no choice
    std::string Level;    // the chosen level, empty when the drill has none
    int Score = 0;
    int FullScore = 100;
    int Seconds = 0;  // the time the child took
    std::string Name; // the name typed in the sheet's name box (trimmed here; may be empty)
    std::vector<Problem> Problems; // every problem of the sheet, in the sheet's order
};

// A stored row: the result, when it was graded (local time) and its key.
struct Entry {
    long long Id = 0;
    std::string When; // "yyyy-MM-dd HH:mm:ss", local time
    Result Of;
};

// Which rows a reader asks for; an empty field means every one.
struct Filter {
    enum class Names { Everyone, One } Who = Names::Everyone;
    std::string Name;   // with Names::One; the empty name is a name too
    std::string Window; // empty: every drill
};

// A drill seen in the store.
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

// What a child gets wrong: the problems of the results a filter shows, over a period.
enum class Period { ThisWeek, ThisMonth, Everything }; // from Monday, from the 1st, all
// One problem (its key) of one drill, over the period: how often it was tried and how often
// it was not right (wrong or left empty).
struct Fact {
    std::string Window;
    std::string Key;
    int Tries = 0;
    int Missed = 0;
};
// One try of a problem, newest first where a list of them is read.
struct Try {
    std::string When; // "yyyy-MM-dd HH:mm:ss", local time
    std::string Name;
    std::string Window;
    Problem Of;
    int Position = 0; // its place on its sheet, from 0
};

// A named chart's points.
struct NamedSeries {
    std::string Name;
    Series Of;
};

// What the record window reads: this computer's record, or (on a teacher's computer) the
// class on the class server. Reads run on the calling thread.
class Source {
public:
    using NamedSeries = record::NamedSeries;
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
    // key; the facts of drills the filter leaves out are not read. Unordered.
    virtual std::vector<Fact> facts(const Filter& f, Period p) = 0;
    // The last tries (up to limit, newest first) of any of the keys in any of the windows,
    // for the names the filter shows, within the period. Windows empty: every drill.
    virtual std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                                   const std::vector<std::string>& windows, int limit) = 0;
    // Every problem of the results the filter shows, oldest result first, each result's
    // problems in the sheet's order.
    virtual std::vector<Try> problems(const Filter& f) = 0;
    // Erases the rows the filter shows, with their problems; returns how many results, or -1
    // when it failed or is not allowed.
    virtual long long erase(const Filter& f) = 0;
};

enum class StartMode { Record, DoNotRecord };

class Recorder final : public Source {
public:
    Recorder();
    ~Recorder() override; // stores what is still queued, waiting a bounded time
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts recording into record.sqlite in the folder (created when missing); an empty
    // folder means the user's data folder. Returns at once: the file is opened by the
    // writer. Without a call to open (and with DoNotRecord) nothing is recorded. The writer
    // may wait a while before it opens the file (unless a result comes first), so that the
    // program's start-up does not share the processor with loading the database.
    void open(const std::string& folder, StartMode mode = StartMode::Record,
              std::chrono::milliseconds openAfter = std::chrono::milliseconds(0));
    bool recording() const;
    // How long a write waits for another copy of the program to let go of the file before it
    // counts as failed and is tried again later (3 seconds unless set before open).
    void setBusyTimeout(std::chrono::milliseconds limit);

    // Queues one result stamped with the current local time. Never blocks on the file and
    // never throws.
    void add(Result r) noexcept;
    // Queues one result with a given time ("yyyy-MM-dd HH:mm:ss"): for importing and tests.
    void addAt(Result r, std::string when) noexcept;
    // Waits until every queued result is stored or given up for now; true when the queue is
    // empty.
    bool flush(std::chrono::milliseconds limit = std::chrono::seconds(2));
    // Results stored since open.
    long long committed() const;

    // What is wrong with the record, in one line for a child's parent; empty when all is well.
    std::string status() const;
    std::string filePath() const; // empty until open
    std::string folder() const;

    // The class server (a libpq CONNINFO, kept in memory only): once the record is open, a
    // sync thread sends it every stored result it does not have yet. Nothing of it is loaded
    // or connected before the record's own file is opened.
    void connectClass(std::string conninfo);
    bool hasClassServer() const;
    ClassRole classRole() const; // what the CONNINFO's role may do, once connected
    // The record window's line about the class server, beginning "クラスのサーバー": whether
    // it has every result, and since when it has not; empty without a class server.
    std::string classStatus() const;
    // The class on the server for a teacher's computer, connected on first use (on the event
    // thread, which it must stay on); nullptr without a class server or its module.
    ClassReader* classReader();
    // Waits until the class server has every stored result (or the time is up).
    bool syncFlush(std::chrono::milliseconds limit);
    // Ends the sync, waiting at most the limit for a batch under way; false when it is still
    // waiting on the server (the program then ends without it: the batch is sent next time).
    bool stopSync(std::chrono::milliseconds limit);

    // Reading, on the calling thread.
    std::vector<std::string> names() override;
    std::vector<Drill> drills() override;
    std::vector<Entry> latest(const Filter& f, int limit) override;
    std::vector<Entry> all(const Filter& f) override;
    Series series(const Filter& f, int perResultUpTo = 400) override;
    std::vector<NamedSeries> seriesByName(const Filter& f, int perResultUpTo = 400) override;
    long long count(const Filter& f) override;
    std::vector<Fact> facts(const Filter& f, Period p) override;
    std::vector<Try> tries(const Filter& f, Period p, const std::vector<std::string>& keys,
                           const std::vector<std::string>& windows, int limit) override;
    long long erase(const Filter& f) override;
    std::vector<Try> problems(const Filter& f) override;
    // Writes the rows the filter shows, oldest first, as CSV in UTF-8 with a byte-order mark
    // into the folder ("きろく_<date>_<time>.csv"), and their problems beside it
    // ("きろく_もんだい_<date>_<time>.csv"); returns the first path, empty when it failed.
    std::string writeCsv(const Filter& f, const std::string& folder);

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// CSV files for the user to open in a spreadsheet: UTF-8 with a byte-order mark (so spreadsheet
// programs read the Japanese), lines ended by CR LF, a field quoted when it holds a comma, a
// quote or a line break, written whole or not at all.
using CsvRows = std::vector<std::vector<std::string>>;
bool writeCsvFile(const std::string& path, const char* header, const CsvRows& rows);
// "<folder>/<stem>_<yyyy-MM-dd_HH-mm-ss>.csv", now in local time.
std::string stampedCsvPath(const std::string& folder, const std::string& stem);
// The rows a filter shows of any source, oldest first, as CSV ("<stem>_<date>_<time>.csv"),
// and their problems beside it ("<stem>_もんだい_<date>_<time>.csv"); the first path, empty
// when either cannot be written.
std::string writeCsv(Source& source, const Filter& f, const std::string& folder,
                     const std::string& stem);

// A stored time as the record window and its lines say it: "2026-12-13 14:05:09" as
// "12/13 14:05".
std::string shortTime(const std::string& when);

// The user's data folder for the record.
std::string defaultFolder();
// The file's name inside its folder.
inline constexpr const char* FileName = "record.sqlite";
// The first line of a CSV: the columns in the order of Entry's fields.
inline constexpr const char* CsvHeader =
    "ひづけ,ウィンドウ,ドリル,もんだい,レベル,てんすう,まんてん,びょう,なまえ";
// The problems' CSV: a line per problem, after its result's date, window and name.
inline constexpr const char* ProblemCsvHeader =
    "ひづけ,ウィンドウ,なまえ,ばんごう,しき,こたえ,せいかい,けっか";

} // namespace record
