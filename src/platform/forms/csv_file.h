// CSV files for the user to open in a spreadsheet: UTF-8 with a byte-order mark (so spreadsheet
// programs read the Japanese), lines ended by CR LF, a field quoted when it holds a comma, a
// quote or a line break, written whole or not at all, into a folder made when it is missing.
// A cell a spreadsheet would take for a formula (a typed name "=1+2", "@SUM(…)", "-1+2") is
// written as text, behind an apostrophe; a plain number ("-3") stays a number.
#pragma once

#include <string>
#include <vector>

namespace forms {

using CsvRows = std::vector<std::vector<std::string>>;
// The cell as written: behind an apostrophe when a spreadsheet would run it.
std::string csvText(const std::string& cell);
bool writeCsvFile(const std::string& path, const char* header, const CsvRows& rows);
// "<folder>/<stem>_<yyyy-MM-dd_HH-mm-ss>.csv", now in local time.
std::string stampedCsvPath(const std::string& folder, const std::string& stem);

} // namespace forms
