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

namespace {

// The next code point of UTF-8 text from `at`, moving past it; U+FFFD for a broken sequence.
char32_t nextCodePoint(const std::string& s, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80         ? 1
                       : lead >> 5 == 0x6  ? 2
                       : lead >> 4 == 0xE  ? 3
                       : lead >> 3 == 0x1E ? 4
                                           : 0;
    if (length == 0 || at + size_t(length) > s.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + size_t(i)) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = c << 6 | (byte(at + size_t(i)) & 0x3F);
    }
    at += size_t(length);
    return c;
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isEmoji(char32_t c) {
    return c >= 0x1F000 || (c >= 0x2600 && c <= 0x27BF);
}

// Direction marks and embeddings, zero-width spaces and joiners, the byte-order mark.
bool isInvisible(char32_t c) {
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

} // namespace

std::string shownName(const std::string& typed) {
    std::vector<char32_t> in;
    for (size_t at = 0; at < typed.size();)
        in.push_back(nextCodePoint(typed, at));
    std::string out;
    bool blank = false; // a blank waits until something follows it
    for (size_t i = 0; i < in.size(); ++i) {
        const char32_t c = in[i];
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (control) continue;
        // A joiner stays inside an emoji sequence (a family is one picture), goes elsewhere.
        const bool joiner =
            c == 0x200D && i > 0 && i + 1 < in.size() && isEmoji(in[i - 1]) && isEmoji(in[i + 1]);
        if (isInvisible(c) && !joiner) continue;
        if (blank) out += ' ';
        blank = false;
        append(out, c);
    }
    return out.empty() ? std::string(NoName) : out;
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
