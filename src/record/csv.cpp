/*
 * Turns rows of strings into spreadsheet CSV files named after the current time. writeResultsCsv
 * reads a source's results and problems under one filter and flattens each into a row of text. It
 * then writes the rows as two files through writeCsv, at paths from stampedPath. writeCsv escapes
 * each cell through field and writes everything to a ".part" file, which is renamed over the
 * target only after a successful flush.
 */
#include "record/csv.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace records {

namespace {

std::string field(const std::string& text) {
    // Only a cell holding a comma, a quote, CR or LF is quoted, and each inner quote is doubled:
    // a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

const char* verdictText(record::Verdict v) {
    return v == record::Verdict::Right   ? "せいかい"
           : v == record::Verdict::Empty ? "くうらん"
                                         : "まちがい";
}

} // namespace

bool writeCsv(const std::string& path, const std::string& header, const CsvRows& rows) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that cannot be created is not reported here; it shows up when the file below cannot
    // be opened.
    fs::create_directories(fs::path(path).parent_path(), error);
    const fs::path partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        // The byte-order mark comes first so a spreadsheet reads the text as UTF-8. Rows keep
        // their own cell counts and are not padded to the header's.
        out << "\xEF\xBB\xBF" << header << "\r\n";
        for (const std::vector<std::string>& cells : rows) {
            for (size_t i = 0; i < cells.size(); ++i)
                out << (i ? "," : "") << field(cells[i]);
            out << "\r\n";
        }
        // Flushing before the check makes a write error visible here, and the partial file is then
        // removed so no ".part" is left behind.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(partial, error);
            return false;
        }
    }
    fs::rename(partial, path, error);
    if (error) fs::remove(partial, error);
    return !error;
}

std::string stampedPath(const std::string& folder, const std::string& stem) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // Hyphens and an underscore, not colons, separate the parts, so the stamp can be part of a
    // file name.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    return (std::filesystem::path(folder) / (stem + "_" + stamp + ".csv")).string();
}

std::string writeResultsCsv(record::Source& source, const record::Filter& f,
                            const std::string& folder, const std::string& stem) {
    CsvRows results;
    // Each result becomes one row in the column order of record::CsvHeader, with its numbers
    // written as decimal text.
    for (const record::Entry& e : source.all(f))
        results.push_back({e.When, e.Of.Window, e.Of.Title, e.Of.Exercise, e.Of.Level,
                           std::to_string(e.Of.Score), std::to_string(e.Of.FullScore),
                           std::to_string(e.Of.Seconds), e.Of.Name});
    CsvRows problems;
    for (const record::Try& t : source.problems(f)) // numbered from 1 on their sheet
        problems.push_back({t.When, t.Window, t.Name, std::to_string(t.Position + 1), t.Of.Key,
                            t.Of.Typed, t.Of.Answer, verdictText(t.Of.Mark)});
    const std::string path = stampedPath(folder, stem);
    const std::string problemPath = stampedPath(folder, stem + "_もんだい");
    if (!writeCsv(path, record::CsvHeader, results) ||
        !writeCsv(problemPath, record::ProblemCsvHeader, problems))
        return {};
    return path;
}

} // namespace records
