// CSV files for the user to open in a spreadsheet: UTF-8 with a byte-order mark, lines ended
// by CR LF, a field quoted when it holds a comma, a quote or a line break. Written whole to a
// file beside the target and then renamed over it, so a half-written file is never left. It
// writes and names files; what goes in them is the caller's.
#pragma once

#include "platform/record/recorder.h"

#include <string>
#include <vector>

namespace records {

using CsvRows = std::vector<std::vector<std::string>>;

// Writes a header line and the rows; false when the file cannot be written.
bool writeCsv(const std::string& path, const std::string& header, const CsvRows& rows);

// "<folder>/<stem>_<yyyy-MM-dd_HH-mm-ss>.csv" for now in local time.
std::string stampedPath(const std::string& folder, const std::string& stem);

// The results a filter shows and their problems, as two files in the columns of this
// computer's record's own CSV (record::CsvHeader and record::ProblemCsvHeader), for any
// source; the first path, empty when it failed.
std::string writeResultsCsv(record::Source& source, const record::Filter& f,
                            const std::string& folder, const std::string& stem);

} // namespace records
