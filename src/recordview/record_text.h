// What the record windows write for people: CSV files to open in a spreadsheet, a stored time
// as the windows say it, and the line about the class server's sync. They live with the
// windows that show and save them, not with the store that keeps the rows.
#pragma once

#include "learning/results.h"
#include "platform/forms/csv_file.h"

#include <string>
#include <vector>

namespace classroom {
struct SyncState;
}

namespace recordview {

// CSV files for the user, as the runtime writes them (platform/forms/csv_file.h).
using forms::CsvRows;
using forms::csvText;
using forms::stampedCsvPath;
using forms::writeCsvFile;
// The rows a filter shows of any source, oldest first, as CSV ("<stem>_<date>_<time>.csv"),
// and their problems beside it ("<stem>_もんだい_<date>_<time>.csv"), the folder made when it
// is missing; the first path, empty when either cannot be written.
std::string writeCsv(learning::Source& source, const learning::Filter& f, const std::string& folder,
                     const std::string& stem);

// The first line of a CSV: the columns in the order of Entry's fields.
// The drill by its short name, as the menu calls it, never by its window's name or caption.
inline constexpr const char* CsvHeader = "日付,ドリル,種類,レベル,得点,満点,秒数,名前";
// The problems' CSV: a line per problem, after its result's date, drill and name.
inline constexpr const char* ProblemCsvHeader = "日付,ドリル,名前,番号,式,答え,正解,結果";

// A drill as a grown-up reads it: its short name as the menu calls it ("たしざん"), never its
// window's name or caption; a drill this program does not know, by the title it was played
// under, or "ほかのドリル".
std::string shownDrill(const std::string& window, const std::string& title);

// A typed name as the windows show it, on one line: control characters gone (a line break as
// a blank), direction marks and zero-width characters removed (a joiner kept between two
// emoji), so "\u202Eうろた" cannot pass for "たろう"; "（なまえなし）" when nothing is left.
// The stored text is unchanged.
std::string shownName(const std::string& typed);
inline constexpr const char* NoName = "（なまえなし）";

// A stored time as the record window and its lines say it: "2026-12-13 14:05:09" as
// "12/13 14:05".
std::string shortTime(const std::string& when);

// The record window's line about the class server, beginning "クラスのサーバー": whether it
// has every result of this computer, and since when it has not.
std::string classLine(const classroom::SyncState& state);

} // namespace recordview
