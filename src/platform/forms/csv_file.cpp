#include "platform/forms/csv_file.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <string_view>

namespace forms {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// "12", "-3", "+81", "12.5": a number, which a spreadsheet reads as one and never runs.
bool isNumber(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    const size_t point = s.find('.');
    const auto digits = [](std::string_view d) {
        return !d.empty() && d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return point == std::string_view::npos
               ? digits(s)
               : digits(s.substr(0, point)) && digits(s.substr(point + 1));
}

} // namespace

std::string csvText(const std::string& cell) {
    const bool formula =
        !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
    return formula && !isNumber(cell) ? "'" + cell : cell;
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

} // namespace forms
