// What the record windows write for people: CSV cells a spreadsheet would take for a formula are
// written as text, numbers stay numbers, and a CSV's folder is made when it is missing.
#include "recordview/record_text.h"
#include "store/record_fixture.h"

#include <QFile>

using namespace recordtest;

namespace {

TEST(CsvText, AFormulaIsWrittenAsTextAndANumberStaysANumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"=1+2", "'=1+2"},
        {"+SUM(A1)", "'+SUM(A1)"},
        {"-1+2", "'-1+2"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1", "'\t=1"},
        {"-3", "-3"},
        {"+81", "+81"},
        {"12.5", "12.5"},
        {"はなこ", "はなこ"},
        {"73−29", "73−29"},
        {"", ""},
        {"a=1", "a=1"},
    };
    for (const auto& [cell, written] : cases)
        EXPECT_EQ(recordview::csvText(cell), written) << cell;
}

// A name shows on one line as what it is: no control character, no direction mark that turns
// "うろた" into "たろう" on the screen, no zero-width space hiding inside; emoji families whole.
TEST(ShownName, ControlsDirectionMarksAndZeroWidthCharactersDoNotShow) {
    const std::pair<const char*, const char*> cases[] = {
        {"はなこ", "はなこ"},
        {"\u202Eうろた", "うろた"},
        {"\u2067たろう\u2069", "たろう"},
        {"た\u200Bろう", "たろう"},
        {"\uFEFFじろう\u200E", "じろう"},
        {"はな\nこ", "はな こ"},
        {"はな\r\n\tこ", "はな こ"},
        {"\x01\x07\x1b\x7fけん", "けん"},
        {"\xC2\x85さくら", "さくら"},                  // C1 control, next line
        {"やまだ　はなこ", "やまだ　はなこ"},          // an ideographic blank stays
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", // one family picture
         "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a\u200Db", "ab"},
        {"\xFF\xFEx", "\uFFFD\uFFFDx"}, // broken bytes show as such
        {"", "（なまえなし）"},
        {"\u202E\u200B", "（なまえなし）"},
    };
    for (const auto& [typed, shown] : cases)
        EXPECT_EQ(recordview::shownName(typed), shown) << typed;
}

class RecordCsv : public RecordFixture {};

TEST_F(RecordCsv, ANameLikeAFormulaReachesTheFileAsTextInAFolderMadeForIt) {
    openRecord();
    store().add({.Window = "Form4",
                 .Title = "たしざん",
                 .Name = "=1+2",
                 .Problems = {{"11+1", "@A1", "12", learning::Verdict::Wrong}}});
    ASSERT_TRUE(store().flush(std::chrono::seconds(5)));
    const std::string folder = (dir.path() + "/not/yet/there").toStdString();
    const std::string path = recordview::writeCsv(store(), {}, folder, "きろく");
    ASSERT_NE(path, "");
    QFile results(QString::fromStdString(path));
    ASSERT_TRUE(results.open(QIODevice::ReadOnly));
    EXPECT_TRUE(results.readAll().contains(",'=1+2\r\n"));
    QFile problems(QString::fromStdString(path).replace("きろく_", "きろく_もんだい_"));
    ASSERT_TRUE(problems.open(QIODevice::ReadOnly));
    const QByteArray lines = problems.readAll();
    EXPECT_TRUE(lines.contains(",'=1+2,1,11+1,'@A1,12,まちがい\r\n")) << lines.toStdString();
}

} // namespace
