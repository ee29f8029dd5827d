/*
 * Holds the window catalogue as one constexpr table of Window records, each pointing at static
 * option arrays, and answers every lookup by a linear search on the name. The name list All is
 * built from that table at compile time, so All and a window's place always follow the catalogue's
 * order. Options are stored by id and shown by caption: idOf turns a caption, or a set of captions
 * joined by "・", into ids joined by "+", and captionOf turns them back. Both return any text they
 * cannot map whole unchanged.
 */
#include "windows/windows.h"

#include <algorithm>
#include <array>

namespace windows {

namespace {

// The option ids are stored in the learning record and on the class server: never change one
// (a caption may change freely). The captions are the sheets' own, as their layouts show them.
constexpr std::array<Option, 3> ThreeLevels{
    {{"level-1", "ﾚﾍﾞﾙ１"}, {"level-2", "ﾚﾍﾞﾙ２"}, {"level-3", "ﾚﾍﾞﾙ３"}}};
constexpr std::array<Option, 2> TwoLevels{{{"level-1", "ﾚﾍﾞﾙ１"}, {"level-2", "ﾚﾍﾞﾙ２"}}};
constexpr std::array<Option, 4> Operations{
    {{"add", "たし算"}, {"sub", "ひき算"}, {"mul", "かけ算"}, {"div", "わり算"}}};
constexpr std::array<Option, 2> TimesTableExercises{
    {{"table", "九九"}, {"missing", "あなあき九九"}}};
// Ids repeat across arrays ("add" appears here, in Operations and in HundredExercises). Every
// lookup searches a single window's span, so the same id may carry a different caption in each
// window.
constexpr std::array<Option, 2> ElevatorExercises{{{"add", "たし算"}, {"sub", "ひき算"}}};
constexpr std::array<Option, 2> HundredExercises{{{"add", "たしざん"}, {"sub", "ひきざん"}}};
constexpr std::array<Option, 2> HundredTimesExercises{
    {{"add-table", "たしざん九九"}, {"times", "九九   けいさん"}}};
constexpr std::array<Option, 3> ClockLevels{
    {{"day", "１ 日"}, {"hour-hand", "短い針"}, {"minute-hand", "長い針"}}};
// ふくしゅう's sets. Its results' level keeps the session's settings ("20もん・3びょう", and
// "・7のだん" where the 九九 was kept to some 段); the options are the 段 a session may keep
// to, for work set by a teacher.
constexpr std::array<Option, 3> ReviewSets{
    {{"times", "九九"}, {"sums", "たしざん"}, {"differences", "ひきざん"}}};
// Twelve options: no 段, each 段 from 1 to 9, and two ranges. The first id equals the header's
// EveryDan.
constexpr std::array<Option, 12> ReviewDan{{{"all", "ぜんぶ"},
                                            {"dan-1", "1のだん"},
                                            {"dan-2", "2のだん"},
                                            {"dan-3", "3のだん"},
                                            {"dan-4", "4のだん"},
                                            {"dan-5", "5のだん"},
                                            {"dan-6", "6のだん"},
                                            {"dan-7", "7のだん"},
                                            {"dan-8", "8のだん"},
                                            {"dan-9", "9のだん"},
                                            {"dan-2-5", "2〜5のだん"},
                                            {"dan-6-9", "6〜9のだん"}}};

using F = Facts;
// clang-format off
constexpr std::array<Window, 18> Catalogue{{
    {Splash},
    {Menu},
    {FigureDrill, F::TimesTable, "ずすう", "ずすう", Counted::Sheets, Operations},
    {TimesTable, F::TimesTable, "九九", "九九", Counted::Sheets, TimesTableExercises, TwoLevels},
    {Addition, F::Arithmetic, "たしざん", "２年の たしざん", Counted::Sheets, {}, ThreeLevels},
    {Subtraction, F::Arithmetic, "ひきざん", "２年の ひきざん", Counted::Sheets, {}, ThreeLevels},
    {Elevator, F::Arithmetic, "エレベーター", "エレベーター", Counted::Sheets, ElevatorExercises,
     ThreeLevels},
    {HundredCells, F::Arithmetic, "百ます計算", "百ますけいさん", Counted::Sheets,
     HundredExercises, ThreeLevels},
    {HundredTimesTable, F::TimesTable, "百ます九九", "百ます　九九", Counted::Sheets,
     HundredTimesExercises, ThreeLevels},
    {Clock, F::None, "時計", "時計", Counted::Sheets, {}, ClockLevels},
    {WordProblems, F::None, "百ますおうよう", "百ますおうよう"},
    {DoublingHalving, F::Arithmetic, "ばい・はんぶん", "ばいのかず     はんぶんのかず"},
    {Guide},
    {Record},
    {Class},
    // Its 九九 answers are 九九 facts, its sums and differences one-digit facts.
    {Review, F::TimesTable, "ふくしゅう", {}, Counted::Minutes, ReviewSets, ReviewDan},
    {TodayWork},
    {Work},
}};
// clang-format on

constexpr std::array<std::string_view, Catalogue.size()> Names = [] {
    // Filled at compile time from Catalogue[i].Name, so All[i] and placeOf agree for all 18
    // windows.
    std::array<std::string_view, Catalogue.size()> names{};
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = Catalogue[i].Name;
    return names;
}();

// A set's parts: "add+sub" or "たし算・ひき算".
std::vector<std::string_view> partsOf(std::string_view text, std::string_view separator) {
    // Always yields at least one part. For "add+sub" with "+": at is 3, so "add" is taken and from
    // becomes 4; then at is npos and substr(4, npos) takes "sub". An empty text yields one empty
    // part, and "a++b" yields an empty middle part.
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        // Stepping by separator.size() matters for "・", which is several bytes in UTF-8, not one.
        from = at + separator.size();
    }
}

// The separator goes before every part except the first, so {"add","sub"} with "+" gives
// "add+sub".
std::string joined(const std::vector<std::string_view>& parts, std::string_view separator) {
    std::string out;
    for (const std::string_view p : parts)
        out += (out.empty() ? "" : std::string(separator)) + std::string(p);
    return out;
}

// The first option whose id matches wins; the pointer points into a static array and stays valid.
const Option* byId(std::span<const Option> options, std::string_view id) {
    const auto it =
        std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.Id == id; });
    return it == options.end() ? nullptr : &*it;
}

const Option* byCaption(std::span<const Option> options, std::string_view caption) {
    const auto it = std::find_if(options.begin(), options.end(),
                                 [&](const Option& o) { return o.Caption == caption; });
    return it == options.end() ? nullptr : &*it;
}

// partsOf splits on these and joined joins with them, so idOf and captionOf mirror each other.
constexpr std::string_view IdSeparator = "+", CaptionSeparator = "・";

} // namespace

// A span over the 18 compile-time names, in catalogue order.
const std::span<const std::string_view> All{Names};

std::span<const Window> catalogue() {
    return Catalogue;
}

// Linear search over 18 entries; the first match wins, and an unknown or empty name gives nullptr.
const Window* find(std::string_view name) {
    const auto it = std::find_if(Catalogue.begin(), Catalogue.end(),
                                 [&](const Window& w) { return w.Name == name; });
    return it == Catalogue.end() ? nullptr : &*it;
}

// An unknown name gets None, the same as a window without results.
Facts factsOf(std::string_view name) {
    const Window* w = find(name);
    return w ? w->Holds : Facts::None;
}

// TimesTable selects only the TimesTable windows: FigureDrill, TimesTable, HundredTimesTable and
// Review. Any other argument, None included, selects every window whose Holds is not None, which
// adds the Arithmetic drills.
std::vector<std::string> holding(Facts atLeast) {
    std::vector<std::string> out;
    for (const Window& w : Catalogue)
        if (w.Holds != Facts::None && (atLeast != Facts::TimesTable || w.Holds == atLeast))
            out.emplace_back(w.Name);
    return out;
}

std::string_view shortNameOf(std::string_view name) {
    const Window* w = find(name);
    return w ? w->Short : std::string_view();
}

// An unknown name gives empty. An empty MenuTitle falls back to Short, so Review gives "ふくしゅう" and
// a window that is no drill gives empty.
std::string menuNameOf(std::string_view name) {
    const Window* w = find(name);
    if (!w) return {};
    if (w->MenuTitle.empty()) return std::string(w->Short);
    // The title as one line: its runs of blanks (which wrap it on the menu) one space.
    const std::string_view t = w->MenuTitle;
    std::string title;
    bool blank = false;
    for (size_t i = 0; i < t.size();) {
        // Near the end of the string, compare takes only the shorter remainder, so it cannot match
        // and reads nothing past the end.
        const bool ideographic = t.compare(i, 3, "\xE3\x80\x80") == 0;
        if (t[i] == ' ' || ideographic) {
            blank = true;
            i += ideographic ? 3 : 1;
            continue;
        }
        // A blank run becomes one space only when a character follows it after text has already
        // begun. So "ばいのかず     はんぶんのかず" gives one space, and leading or trailing blanks vanish.
        if (blank && !title.empty()) title += ' ';
        blank = false;
        // Copies byte by byte; UTF-8 continuation bytes never equal ' ', so multibyte characters
        // pass through whole.
        title += t[i++];
    }
    return title;
}

// An unknown name counts as Sheets, like most of the catalogue.
Counted countedAs(std::string_view name) {
    const Window* w = find(name);
    return w ? w->Work : Counted::Sheets;
}

// In the table shown, only Review counts minutes.
std::vector<std::string> countedInMinutes() {
    std::vector<std::string> out;
    for (const Window& w : Catalogue)
        if (w.Work == Counted::Minutes) out.emplace_back(w.Name);
    return out;
}

size_t placeOf(std::string_view name) {
    const Window* w = find(name);
    // An unknown name gives All.size() (18), which sorts after every real place.
    return w ? size_t(w - Catalogue.data()) : All.size();
}

// An unknown window, or a frame with no options, gives an empty span.
std::span<const Option> optionsOf(std::string_view name, Choice c) {
    const Window* w = find(name);
    if (!w) return {};
    return c == Choice::Exercise ? w->Exercises : w->Levels;
}

std::string idOf(std::string_view name, Choice c, std::string_view text) {
    const std::span<const Option> options = optionsOf(name, c);
    // Drills without options, and empty text, skip all mapping.
    if (options.empty() || text.empty()) return std::string(text);
    const std::vector<std::string_view> given = partsOf(text, IdSeparator);
    // Ids are tried first: "add+sub" for FigureDrill's exercise comes back as it is.
    if (std::all_of(given.begin(), given.end(),
                    [&](std::string_view part) { return byId(options, part); }))
        return std::string(text);
    std::vector<std::string_view> ids;
    // "たし算・ひき算" is not an id, so its captions map to "add" and "sub" and give "add+sub". A single
    // unknown caption, such as ふくしゅう's "20もん・3びょう", returns the whole text unchanged.
    for (const std::string_view part : partsOf(text, CaptionSeparator)) {
        const Option* o = byCaption(options, part);
        if (!o) return std::string(text);
        ids.push_back(o->Id);
    }
    return joined(ids, IdSeparator);
}

// The reverse of idOf: "add+sub" gives "たし算・ひき算". If any part is not an id of this drill, the text
// comes back unchanged.
std::string captionOf(std::string_view name, Choice c, std::string_view id) {
    const std::span<const Option> options = optionsOf(name, c);
    if (options.empty() || id.empty()) return std::string(id);
    std::vector<std::string_view> captions;
    for (const std::string_view part : partsOf(id, IdSeparator)) {
        const Option* o = byId(options, part);
        if (!o) return std::string(id);
        captions.push_back(o->Caption);
    }
    return joined(captions, CaptionSeparator);
}

} // namespace windows
