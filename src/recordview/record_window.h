// The record window ("きろく"): what the learning record holds, for a parent or teacher and
// the child. It chooses a name (or everyone) and a drill, draws the score and the time over
// the days, lists the latest results, prints itself, saves the shown results as CSV in the
// documents folder and erases them after a second press. One line says what is wrong when
// the record cannot be written. It reads the record and holds nothing of it.
//
// "にがて" turns the charts into the にがて view (WeakSpotsView) of the chosen child.
//
// It reads this computer's record, or on a teacher's computer the class on the class server
// (readClass): then the names are the pupils' computer accounts, nothing can be erased, and
// "とじる" goes back to the class view.
#pragma once

#include "learning/results.h"
#include "platform/charts/chart.h"
#include "platform/classroom/class_server.h"
#include "platform/forms/document.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"
#include "recordview/weak_spots_view.h"

#include <optional>
#include <string>
#include <vector>

namespace recordview {

class frmRecord final : public forms::Form, private WeakSpotsView::Host {
public:
    explicit frmRecord(forms::Application& app);

    static constexpr int LatestShown = 100; // lines in the list of latest results

    forms::Label titleLabel{this};              // "きろく"
    forms::Label nameCaption{this};             // "なまえ"
    forms::ComboBox nameChooser{this};          // the name: "みんな", then every name seen
    forms::Label drillCaption{this};            // "ドリル"
    forms::ComboBox drillChooser{this};         // the drill: "ぜんぶ", then every drill seen
    forms::Chart scoreChart{this};              // the score over time, in points of a hundred
    forms::Chart timeChart{this};               // the time over time
    forms::Label latestCaption{this};           // over the list
    forms::Label practiceLabel{this};           // "今日 3枚・12分、今週 9枚・41分"
    forms::ListBox latestList{this};            // the latest results, newest first
    forms::Label statusLabel{this};             // the one-line status
    forms::CommandButton printButton{this};     // いんさつ
    forms::CommandButton csvButton{this};       // CSVでほぞん
    forms::CommandButton eraseButton{this};     // けす
    forms::CommandButton closeButton{this};     // とじる
    forms::CommandButton eraseYes{this};        // はい (erase)
    forms::CommandButton eraseNo{this};         // いいえ
    forms::CommandButton weakSpotsButton{this}; // にがて, or グラフ to go back
    // One child typed two ways: "おなじ 子" puts another name together with the chosen one
    // (asked on a line of its own), "わける" puts them apart again.
    forms::CommandButton sameButton{this};
    forms::Label sameCaption{this};     // "はなこと おなじ 子:"
    forms::ComboBox sameChooser{this};  // the other names
    forms::CommandButton sameYes{this}; // まとめる
    forms::CommandButton sameNo{this};  // やめる
    // The にがて view, in place of the charts and the list.
    WeakSpotsView weakSpots{this, *this};
    // With a class server: whether it has every result of this computer, kept up to date.
    forms::Label classLineLabel{this};
    forms::Timer classLineTimer{this};

    void Form_Load() override;
    void nameChosen();
    void drillChosen();
    void printClicked();
    void csvClicked();
    void eraseClicked();
    void closeClicked();
    void eraseConfirmed();
    void eraseCancelled();
    void weakSpotsClicked();
    void sameClicked();
    void sameConfirmed();
    void sameCancelled();
    void classLineTick();

    bool showingWeakSpots() const { return weakView_; }
    // What いんさつ prints: the record (each day's sheets, the latest results) or, in the
    // にがて view, what is shown there.
    forms::Document recordDocument();
    forms::Document weakSpotsDocument();

    // The results the choosers select.
    learning::Filter Shown() const;

    // From the next load on: the class instead of this computer's record (an account chosen,
    // or everyone when it is empty; a drill chosen, or every drill; the にがて view first when
    // asked).
    void readClass(classroom::ClassReader& reader, std::string account, bool weakSpotsFirst,
                   std::string window = {});
    bool readingClass() const { return class_ != nullptr; }
    // Reads what is shown again, as chosen (the class's news).
    void Follow();

private:
    // WeakSpotsView::Host
    learning::Source& source() override;
    learning::Filter shown() const override { return Shown(); }
    std::string titleOf(const std::string& window) const override;
    size_t placeOf(const std::string& window) const override;
    void say(const std::string& news) override { ShowStatus(news); }
    bool print(forms::Document sheet) override { return PrintDocument(std::move(sheet)); }

    void FillChoosers();
    void ShowResults();
    void ShowStatus(const std::string& news = {});
    enum class Erasing { Asking, NotAsking };
    void AskToErase(Erasing state);
    void AskSame(bool asking);
    void ShowSameButton();
    void ShowView();

    std::vector<std::string> names_;   // nameChooser's items after "みんな"
    std::vector<std::string> windows_; // drillChooser's items after "ぜんぶ"
    std::vector<std::string> titles_;  // their titles
    bool weakView_ = false;
    classroom::ClassReader* class_ = nullptr; // the class read instead of the record
    std::string chosenAccount_;               // chosen at the next load, over the class
    std::string chosenWindow_;                // … and this drill
    bool weakFirst_ = false;                  // the にがて view at the next load
    learning::Filter erasing_;                // what "はい" erases, as it was asked
    std::string sameChild_;                   // the child "まとめる" puts a name together with
    std::vector<std::string> sameNames_;      // sameChooser's items
};

// A line of the list for one result.
std::string ListLine(const learning::Entry& e);
// How much was practised, from a week's results and today's date ("yyyy-MM-dd"): "今日 3枚・12分、
// 今週 9枚・41分".
std::string PracticeLine(const std::vector<learning::Entry>& thisWeek, const std::string& today);

} // namespace recordview
