#include "recordview/record_text.h"

#include "platform/classroom/class_sync.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>

#include <cstdlib>
#include <string_view>

namespace recordview {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

const char* verdictText(learning::Verdict v) {
    return v == learning::Verdict::Right   ? "せいかい"
           : v == learning::Verdict::Empty ? "くうらん"
                                           : "まちがい";
}

} // namespace

std::string csvText(const std::string& cell) {
    static const QRegularExpression number("^[+-]?[0-9]+([.][0-9]+)?$");
    const bool formula =
        !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
    return formula && !number.match(q(cell)).hasMatch() ? "'" + cell : cell;
}

bool writeCsvFile(const std::string& path, const char* header, const CsvRows& rows) {
    if (!QDir().mkpath(QFileInfo(q(path)).absolutePath())) return false;
    QSaveFile file(q(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray out("\xEF\xBB\xBF");
    const auto field = [](const std::string& text) {
        QByteArray b = QByteArray::fromStdString(csvText(text));
        if (b.contains(',') || b.contains('"') || b.contains('\n') || b.contains('\r'))
            b = '"' + b.replace("\"", "\"\"") + '"';
        return b;
    };
    out += QByteArray(header) + "\r\n";
    for (const auto& cells : rows) {
        QByteArrayList line;
        for (const std::string& c : cells)
            line << field(c);
        out += line.join(',') + "\r\n";
    }
    file.write(out);
    return file.commit();
}

std::string stampedCsvPath(const std::string& folder, const std::string& stem) {
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd_HH-mm-ss");
    return QDir(q(folder)).filePath(q(stem) + "_" + stamp + ".csv").toStdString();
}

std::string writeCsv(learning::Source& source, const learning::Filter& f, const std::string& folder,
                     const std::string& stem) {
    if (!QDir().mkpath(q(folder))) return {};
    CsvRows results;
    for (const learning::Entry& e : source.all(f))
        results.push_back({e.When, e.Of.Window, e.Of.Title, e.Of.Exercise, e.Of.Level,
                           std::to_string(e.Of.Score), std::to_string(e.Of.FullScore),
                           std::to_string(e.Of.Seconds), e.Of.Name});
    CsvRows problems;
    for (const learning::Try& t : source.problems(f)) // numbered from 1 on their sheet
        problems.push_back({t.When, t.Window, t.Name, std::to_string(t.Position + 1), t.Of.Key,
                            t.Of.Typed, t.Of.Answer, verdictText(t.Of.Mark)});
    // Both files carry the same moment in their names.
    const std::string path = stampedCsvPath(folder, stem);
    std::string problemPath = path;
    problemPath.insert(problemPath.size() - std::string("_yyyy-MM-dd_HH-mm-ss.csv").size(),
                       "_もんだい");
    if (!writeCsvFile(path, CsvHeader, results) ||
        !writeCsvFile(problemPath, ProblemCsvHeader, problems))
        return {};
    return path;
}

std::string shortTime(const std::string& when) {
    if (when.size() < 16) return when;
    const int month = std::atoi(when.substr(5, 2).c_str());
    const int day = std::atoi(when.substr(8, 2).c_str());
    return std::to_string(month) + "/" + std::to_string(day) + " " + when.substr(11, 5);
}

std::string classLine(const classroom::SyncState& state) {
    const std::string where =
        state.ClassName.empty() ? std::string() : "（" + state.ClassName + "）";
    if (state.Role == classroom::ClassRole::Teacher)
        return "クラスのサーバー" + where + "に せんせいとして つながっています";
    if (!state.Looked)
        return state.Problem.empty() ? "クラスのサーバーには まだ つないでいません" : state.Problem;
    if (state.Unsent == 0)
        return state.Problem.empty() ? "クラスのサーバー" + where + "に ぜんぶ とどいています"
                                     : state.Problem;
    std::string line = "クラスのサーバーに " + std::to_string(state.Unsent) +
                       "この けっかが まだ とどいていません（" + shortTime(state.Oldest) +
                       " から）";
    if (!state.Problem.empty()) line += "。" + state.Problem;
    return line;
}

} // namespace recordview
