// The catalogue is what the record, the class server and a teacher's work agree on: an option's
// id is what they keep, its caption what a person reads, and the server's own lists are held to
// the catalogue here.
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using windows::Choice;

// Each case feeds a Given text, either a caption or an id, through idOf, then checks captionOf on
// the expected Id, so a wrong idOf result does not also spoil the caption check.
TEST(Catalogue, ChoicesReadAsIdsAndIdsAsCaptions) {
    struct Case {
        std::string_view Window;
        Choice Kind;
        std::string Given, Id, Caption;
    };
    // Given texts that are not a known option of that window come back unchanged from both
    // lookups; for example "Form99" is not in the catalogue, so "ﾚﾍﾞﾙ２" stays "ﾚﾍﾞﾙ２", and an
    // empty Given yields empty.
    const Case cases[] = {
        {windows::TimesTable, Choice::Level, "ﾚﾍﾞﾙ２", "level-2", "ﾚﾍﾞﾙ２"},
        {windows::TimesTable, Choice::Level, "level-2", "level-2", "ﾚﾍﾞﾙ２"},
        {windows::TimesTable, Choice::Exercise, "あなあき九九", "missing", "あなあき九九"},
        {windows::HundredTimesTable, Choice::Exercise, "九九   けいさん", "times",
         "九九   けいさん"},
        {windows::Clock, Choice::Level, "短い針", "hour-hand", "短い針"},
        // The figure drill's set of ten asked under two operations, in the order asked.
        {windows::FigureDrill, Choice::Exercise, "ひき算・たし算", "sub+add", "ひき算・たし算"},
        {windows::FigureDrill, Choice::Exercise, "mul+div", "mul+div", "かけ算・わり算"},
        {windows::Review, Choice::Exercise, "たしざん", "sums", "たしざん"},
        // Not an option: ふくしゅう's settings, a caption of another drill, a half-known set.
        {windows::Review, Choice::Level, "20もん・3びょう", "20もん・3びょう", "20もん・3びょう"},
        {windows::Addition, Choice::Exercise, "たし算", "たし算", "たし算"},
        {windows::FigureDrill, Choice::Exercise, "たし算・なにか", "たし算・なにか",
         "たし算・なにか"},
        {windows::FigureDrill, Choice::Exercise, "add+what", "add+what", "add+what"},
        {windows::TimesTable, Choice::Level, "", "", ""},
        {"Form99", Choice::Level, "ﾚﾍﾞﾙ２", "ﾚﾍﾞﾙ２", "ﾚﾍﾞﾙ２"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + " " + c.Given);
        EXPECT_EQ(windows::idOf(c.Window, c.Kind, c.Given), c.Id);
        EXPECT_EQ(windows::captionOf(c.Window, c.Kind, c.Id), c.Caption);
    }
}

TEST(Catalogue, EveryOptionHasAnIdOfItsOwnThatNeedsNoCaption) {
    // Lowercase letters and digits in hyphen-joined runs: "level-2" and "hour-hand" match, while
    // "sub+add" does not, so a single option's id can never look like a set.
    const std::regex plain("[a-z0-9]+(-[a-z0-9]+)*"); // no "+": that joins a set
    for (const windows::Window& w : windows::catalogue())
        for (const Choice c : {Choice::Exercise, Choice::Level}) {
            // Both sets start empty for each window and each kind of choice, so ids and captions
            // must be unique within one list only; the same id may appear under Exercise and
            // Level.
            std::set<std::string_view> ids, captions;
            for (const windows::Option& o : windows::optionsOf(w.Name, c)) {
                SCOPED_TRACE(std::string(w.Name) + " " + std::string(o.Id));
                EXPECT_TRUE(std::regex_match(std::string(o.Id), plain));
                // insert().second is false when the id is already in the set, which flags a
                // duplicate.
                EXPECT_TRUE(ids.insert(o.Id).second);
                EXPECT_TRUE(captions.insert(o.Caption).second);
                // The round trip from caption back to id has to land on this option's own id.
                EXPECT_EQ(windows::idOf(w.Name, c, o.Caption), o.Id);
            }
        }
}

TEST(Catalogue, NamesForPeople) {
    EXPECT_EQ(windows::menuNameOf(windows::DoublingHalving), "ばいのかず はんぶんのかず");
    EXPECT_EQ(windows::menuNameOf(windows::HundredTimesTable), "百ます 九九");
    EXPECT_EQ(windows::menuNameOf(windows::Review), "ふくしゅう"); // not on the menu's list
    EXPECT_EQ(windows::menuNameOf(windows::Record), "");
    EXPECT_EQ(windows::shortNameOf(windows::HundredCells), "百ます計算");
    // placeOf gives All.size(), one past the last place, for a name it does not know, so indexing
    // All with its result is valid only for known windows.
    EXPECT_EQ(windows::placeOf("Form99"), windows::All.size());
    EXPECT_EQ(windows::All[windows::placeOf(windows::Clock)], windows::Clock);
    // holding returns window names in a fixed order, and the vector comparison checks that order
    // too.
    EXPECT_EQ(windows::holding(windows::Facts::TimesTable),
              (std::vector<std::string>{"Form2", "Form3", "Form8", "frmReview"}));
    EXPECT_EQ(windows::countedInMinutes(), std::vector<std::string>{"frmReview"});
}

// The class server's migrations, in order, as one text.
std::string migrations() {
    // SOURCE_DIR is pasted onto the literal at compile time, so the folder searched is fixed by
    // the build.
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(SOURCE_DIR "/server"))
        if (f.path().extension() == ".sql") files.push_back(f.path());
    // Sorting the paths makes the file names' lexical order the order the migrations are joined
    // in.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        // The added newline keeps one file's last line from running into the next file's first.
        all += text.str() + "\n";
    }
    return all;
}

TEST(Catalogue, TheClassServerKnowsTheSameDrillsAndOptions) {
    const std::string sql = migrations();
    // Only windows with a non-empty Short name count as drills, kept in catalogue order, which the
    // SQL list must match exactly.
    std::vector<std::string> drills;
    for (const windows::Window& w : windows::catalogue())
        if (!w.Short.empty()) drills.emplace_back(w.Name);

    // The last list of drills each table's check admits.
    for (const std::string table : {"results_drill CHECK", "assignments"}) {
        SCOPED_TRACE(table);
        // The captured list stops at the first ')', so a list holding parentheses would be cut
        // short.
        const std::regex list(table == "assignments"
                                  ? "drill text NOT NULL CHECK \\(drill IN \\(([^)]*)\\)"
                                  : "results_drill CHECK \\(drill IN \\(([^)]*)\\)");
        std::string last;
        for (std::sregex_iterator m(sql.begin(), sql.end(), list), end; m != end; ++m)
            last = (*m)[1];
        ASSERT_FALSE(last.empty());
        std::vector<std::string> admitted;
        const std::regex quoted("'([^']*)'");
        for (std::sregex_iterator m(last.begin(), last.end(), quoted), end; m != end; ++m)
            admitted.push_back((*m)[1]);
        EXPECT_EQ(admitted, drills);
    }

    // The server's table of option ids, row for row.
    using Row = std::tuple<std::string, std::string, std::string, std::string>;
    std::set<Row> server, ours;
    // The window name must be word characters only, and a caption or id containing a quote mark
    // would not match.
    const std::regex row("\\('(\\w+)', '(exercise|level)', '([^']*)', '([^']*)'\\)");
    size_t from = sql.find("INSERT INTO sansu.option_ids");
    ASSERT_NE(from, std::string::npos);
    for (; from != std::string::npos; from = sql.find("INSERT INTO sansu.option_ids", from + 1)) {
        // If no ';' follows, find gives npos and substr simply runs to the end of the text.
        const std::string values = sql.substr(from, sql.find(';', from) - from);
        for (std::sregex_iterator m(values.begin(), values.end(), row), end; m != end; ++m)
            server.insert({(*m)[1], (*m)[2], (*m)[3], (*m)[4]});
    }
    for (const windows::Window& w : windows::catalogue())
        for (const Choice c : {Choice::Exercise, Choice::Level})
            for (const windows::Option& o : windows::optionsOf(w.Name, c))
                ours.insert({std::string(w.Name), c == Choice::Exercise ? "exercise" : "level",
                             std::string(o.Caption), std::string(o.Id)});
    // Sets compare rows without regard to order and collapse repeated rows.
    EXPECT_EQ(server, ours);
}

} // namespace
