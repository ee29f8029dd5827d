#include "recordview/record_text.h"

#include "windows/windows.h"

#include "platform/classroom/class_sync.h"
#include "platform/forms/plain_text.h"

#include <cstdlib>

namespace recordview {

namespace {

const char* verdictText(learning::Verdict v) {
    return v == learning::Verdict::Right   ? "せいかい"
           : v == learning::Verdict::Empty ? "くうらん"
                                           : "まちがい";
}

} // namespace

std::string shownDrill(const std::string& window, const std::string& title) {
    const std::string_view name = windows::shortNameOf(window);
    return !name.empty() ? std::string(name) : title.empty() ? "ほかのドリル" : title;
}

std::string writeCsv(learning::Source& source, const learning::Filter& f, const std::string& folder,
                     const std::string& stem) {
    const auto drill = shownDrill;
    CsvRows results;
    for (const learning::Entry& e : source.all(f))
        results.push_back(
            {e.When, drill(e.Of.Window, e.Of.Title),
             windows::captionOf(e.Of.Window, windows::Choice::Exercise, e.Of.Exercise),
             windows::captionOf(e.Of.Window, windows::Choice::Level, e.Of.Level),
             std::to_string(e.Of.Score), std::to_string(e.Of.FullScore),
             std::to_string(e.Of.Seconds), e.Of.Name});
    CsvRows problems;
    for (const learning::Try& t : source.problems(f)) // numbered from 1 on their sheet
        problems.push_back({t.When, drill(t.Window, {}), t.Name, std::to_string(t.Position + 1),
                            t.Of.Key, t.Of.Typed, t.Of.Answer, verdictText(t.Of.Mark)});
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

std::string shownName(const std::string& typed) {
    const std::string shown = forms::oneLine(typed);
    return shown.empty() ? std::string(NoName) : shown;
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
    const std::string note = state.Note.empty() ? std::string() : "。" + state.Note;
    if (state.Unsent == 0)
        return (state.Problem.empty() ? "クラスのサーバー" + where + "に ぜんぶ とどいています"
                                      : state.Problem) +
               note;
    std::string line = "クラスのサーバーに " + std::to_string(state.Unsent) +
                       "この けっかが まだ とどいていません（" + shortTime(state.Oldest) +
                       " から）";
    if (!state.Problem.empty()) line += "。" + state.Problem;
    return line + note;
}

} // namespace recordview
