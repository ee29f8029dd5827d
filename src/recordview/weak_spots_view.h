// The にがて view: what the chosen child (or everyone) gets wrong over a period, in place of
// the record window's charts. A table of the 九九 (or of the one-digit additions or
// subtractions), each cell shaded by its share of misses and showing its tries; a cell's last
// tries beside it; each drill's most missed problems below; and "れんしゅうプリント", a
// practice sheet of the worst ones. The counting is learning/weak_spots.h's; this part lays
// out its controls on the window it lives in, reads through the window's source and draws.
#pragma once

#include "learning/results.h"
#include "learning/review.h"
#include "learning/weak_spots.h"
#include "learning/written_slips.h"
#include "platform/forms/document.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace recordview {

class WeakSpotsView {
public:
    // What the view reads and where it speaks: the window it lives in.
    class Host {
    public:
        virtual learning::Source& source() = 0;
        virtual learning::Filter shown() const = 0; // the child and the drill chosen
        // A drill's title as the window lists it, and its place in the window's list.
        virtual std::string titleOf(const std::string& window) const = 0;
        virtual size_t placeOf(const std::string& window) const = 0;
        virtual void say(const std::string& news) = 0; // on the window's status line
        virtual bool print(forms::Document sheet) = 0;

    protected:
        ~Host() = default;
    };

    WeakSpotsView(forms::Form* owner, Host& host);
    WeakSpotsView(const WeakSpotsView&) = delete;
    WeakSpotsView& operator=(const WeakSpotsView&) = delete;

    static constexpr int CellsAcross = 11;
    static constexpr int TriesShown = 20;      // lines in the list of a cell's tries
    static constexpr int MostMissedShown = 15; // problems in the list below, the worst first

private:
    forms::Form* owner_;
    Host& host_;

public:
    forms::Label periodCaption{owner_};    // "いつ"
    forms::ComboBox periodChooser{owner_}; // きょう, こんしゅう, こんげつ, ぜんぶ
    forms::Label tableCaption{owner_};     // "ひょう"
    forms::ComboBox tableChooser{owner_};  // 九九, たしざん, ひきざん
    forms::CommandButton practiceButton{owner_}; // れんしゅうプリント
    forms::CommandButton cardButton{owner_};     // がんばりカード of the child chosen
    // The table's cells, cells(row * CellsAcross + column): row 0 and column 0 hold the
    // numbers along its sides; the 九九 leaves the last row and column hidden.
    forms::ControlArray<forms::Label> cells{owner_};
    forms::Label triesCaption{owner_}; // over triesList: which cell, or how to choose one
    forms::ListBox triesList{owner_};  // the chosen cell's last tries
    forms::Label mostMissedCaption{owner_};
    forms::ListBox mostMissedList{owner_}; // each drill's most missed problems
    forms::Label legendLabel{owner_}; // how to read the table, and what the practice sheet takes

    // The choosers' items, at the window's load.
    void fill();
    // Shown in place of the charts, or hidden.
    void setVisible(bool on);
    // The list of most missed problems shorter by this much (a line above the status).
    void makeRoom(int twips);
    // Reads what the window's choosers show and draws it.
    void refresh();

    learning::Period shownPeriod() const;
    learning::Table shownTable() const;
    // What is shown, on paper: the table with its shades, the forgotten carries or borrows and
    // the most missed problems, under this heading.
    forms::Document document(const std::string& heading);
    // The practice sheet of what is shown; nothing when no arithmetic was missed.
    std::optional<forms::Document> practiceSheet();

    void periodChosen();
    void tableChosen();
    void practiceClicked();
    void cardClicked();
    void cellClicked(int index);

private:
    void showTable();
    void showMostMissed();
    void showPracticeState();
    // The drill a practice sheet is made for: the chosen one, or the 九九 with ぜんぶ.
    std::string practiceTitle() const;

    std::vector<learning::Fact> facts_; // what the view shows, read once per change
    // How fast each fact was answered where it was timed (ふくしゅう), by fact key.
    std::map<std::string, learning::review::Timing> timings_;
    std::string timingText(const std::string& factKey) const;
    learning::WrittenReading written_; // written sums and differences read by column
    void showWritten(learning::Table t);
    // What the practice sheet takes: the drill chosen, or with every drill the table shown.
    learning::PracticeOf practiceKind() const;
    std::vector<learning::Fact> practiceFactsShown() const;
};

// How a table's cell is shaded: from the lightest (0, never missed) to the darkest (1, the worst
// fact shown), one hue.
forms::Color ShadeOf(double weight);
// The contrast of two colours (1 to 21), as the web's accessibility rules measure it.
double Contrast(forms::Color a, forms::Color b);
// Black or white, whichever reads better on a shade.
forms::Color WritingOn(forms::Color back);
// A cell's caption: its misses and tries, "5/20"; empty when never tried.
std::string CellCaption(const learning::Cell& c);

} // namespace recordview
