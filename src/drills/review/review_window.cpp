/*
 * A review drill that asks one fact at a time and keeps what the child shows she knows. The window
 * passes through three screens: setup (name, set, count, speed, 段), asking, and an end screen with
 * a summary, a stamp and a 9×9 grid of fluent facts. startClicked loads the child's memories and
 * builds session_ from review::plan. Ask shows each question and restarts answerTimer;
 * enterPressed or a timeout passes the answer to the session, and Answered folds it into memories_
 * and marks it. Right answers return to Ask through rightTimer; wrong ones must be copied first.
 * Finish or Closing hands the answers to the results once, guarded by handedIn_.
 */
#include "drills/review/review_window.h"

#include "drills/review/stamp_card.h"
#include "learning/problem_key.h"
#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "platform/store/recorder.h"
#include "windows/windows.h"

#include <algorithm>
#include <cstdio>

namespace drills {

using namespace forms;
namespace review = learning::review;

namespace {

constexpr Color SheetGreen = 0x00C0FFC0;
constexpr Color ButtonBlue = 0x00FFC0C0;
constexpr Color TitleGreen = 0x00008000;
// Problem counts in chooser order; Form_Load selects index 2, so a fresh window offers 20
// problems.
constexpr int Counts[] = {10, 15, 20, 25, 30, 35, 40};
// Limits for a fast answer in chooser order; Form_Load selects index 1, which is 3 seconds.
constexpr int FastSeconds[] = {2, 3, 4, 5, 6};
// Ten cells of 400 twips starting at left 5280 give a grid that ends at 9280, inside the 9600-wide
// window.
constexpr int FluentCellWidth = 400, FluentCellHeight = 300;
// Full width of the progress frame; the bar gets 4800·done/total, so 5 done of 20 is 1200 twips.
constexpr int ProgressWidth = 4800;
constexpr Color ProgressGreen = 0x0060C060;
constexpr Color FluentGreen = 0x00C0F0C0;

// Blue graphical button in the shared bold Mincho font; visible unless told otherwise.
ButtonProps button(std::string caption, Box at, bool visible = true) {
    return {.Caption = std::move(caption),
            .At = at,
            .Font = Mincho(10.5, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true,
            .Visible = visible};
}

// White-backed label for every caption and message on the window.
LabelProps text(std::string caption, Box at, Font font, Color ink = Black,
                Align align = Align::Left, bool visible = true) {
    return {.Caption = std::move(caption),
            .At = at,
            .Font = std::move(font),
            .BackColor = White,
            .ForeColor = ink,
            .Alignment = align,
            .Visible = visible};
}

// The 九九's 段 a session may be kept to: all, one 段 (the one taught this week), or a few;
// the catalogue's options ("dan-7", "dan-2-5"), so that a teacher's work can name them too.
struct DanChoice {
    std::string Id, Caption;
    std::vector<int> Rows;
};
// Built on first use from the catalogue's level options and kept for the program's life. "dan-2-5"
// gives rows 2, 3, 4, 5 and "dan-7" gives row 7; an id matching neither pattern gets no rows,
// which means every row.
const std::vector<DanChoice>& DanChoices() {
    static const std::vector<DanChoice> choices = [] {
        std::vector<DanChoice> out;
        for (const windows::Option& o :
             windows::optionsOf(windows::Review, windows::Choice::Level)) {
            DanChoice c{std::string(o.Id), std::string(o.Caption), {}};
            int from = 0, to = 0;
            // The two-number pattern must be tried first, because "dan-%d" also matches "dan-2-5"
            // and would yield row 2 alone.
            if (std::sscanf(c.Id.c_str(), "dan-%d-%d", &from, &to) == 2) {
                for (int dan = from; dan <= to; ++dan)
                    c.Rows.push_back(dan);
            } else if (std::sscanf(c.Id.c_str(), "dan-%d", &from) == 1) {
                c.Rows.push_back(from);
            }
            out.push_back(std::move(c));
        }
        return out;
    }();
    return choices;
}

// The level a session is kept under, which also says how it was set: "20もん・3びょう", and
// "20もん・3びょう・7のだん" for some 段 alone.
std::string levelOf(const review::Settings& s) {
    // Example: 20 problems at FastMs 3000 gives "20もん・3びょう". A session with no rows never gets a 段
    // suffix.
    std::string level =
        std::to_string(s.Problems) + "もん・" + std::to_string(s.FastMs / 1000) + "びょう";
    for (const DanChoice& c : DanChoices())
        if (!s.Rows.empty() && c.Rows == s.Rows) level += "・" + c.Caption;
    return level;
}

// The sets as the catalogue keeps them, in the order of review::Set.
std::span<const windows::Option> SetOptions() {
    // HandIn indexes this by review::Set, and the constructor reads entries 0, 1 and 2 for times,
    // sums and differences, so the catalogue's order must match.
    return windows::optionsOf(windows::Review, windows::Choice::Exercise);
}

} // namespace

frmReview::frmReview(Application& app) : Form(app, std::string(windows::Review)) {
    window(
        {.Caption = "ふくしゅう", .ClientWidth = 9600, .ClientHeight = 7200, .BackColor = White});

    titleLabel.layout(text("ふくしゅう", {240, 120, 3000, 480}, Mincho(18, Bold), TitleGreen));

    nameCaption.layout(text("だれが やる？", {240, 900, 1800, 375}, Mincho(12, Bold)));
    nameBox.layout({.At = {2040, 840, 3000, 450}, .Font = Gothic(14), .BackColor = White});
    // Four buttons a row, 1560 twips apart, with rows 480 apart; button 5 stands at left 3600, top
    // 1920. All start hidden until Form_Load knows the names.
    for (int i = 0; i < NamesShown; ++i)
        nameButtons.add(
            i, button("", {2040 + (i % 4) * 1560, 1440 + (i / 4) * 480, 1440, 375}, false));
    setCaption.layout(text("れんしゅう", {240, 2580, 1500, 375}, Mincho(12, Bold)));
    // The times table is selected by default, so chosenSet falls back to it.
    timesOption.layout({.Caption = std::string(SetOptions()[0].Caption),
                        .At = {1800, 2520, 1200, 450},
                        .Font = Mincho(14, Bold),
                        .BackColor = White,
                        .Value = true});
    sumsOption.layout({.Caption = std::string(SetOptions()[1].Caption),
                       .At = {3120, 2520, 1800, 450},
                       .Font = Mincho(14, Bold),
                       .BackColor = White});
    differencesOption.layout({.Caption = std::string(SetOptions()[2].Caption),
                              .At = {5040, 2520, 1800, 450},
                              .Font = Mincho(14, Bold),
                              .BackColor = White});
    countCaption.layout(text("もんだいの かず", {240, 3300, 2040, 375}, Mincho(10.5, Bold)));
    countChooser.layout({.At = {2280, 3240, 1320, 375}, .Font = Gothic(10.5)});
    fastCaption.layout(text("はやい こたえ", {3960, 3300, 1680, 375}, Mincho(10.5, Bold)));
    fastChooser.layout({.At = {5640, 3240, 2040, 375}, .Font = Gothic(10.5)});
    danCaption.layout(text("九九の だん", {240, 3780, 2040, 375}, Mincho(10.5, Bold)));
    danChooser.layout({.At = {2280, 3720, 2040, 375}, .Font = Gothic(10.5)});
    fastHint.layout(text("はやい こたえ: えらんだ びょうすう いないに あたった こたえ。"
                         "10びょう たつと じかん ぎれ。",
                         {240, 4200, 9120, 300}, Gothic(9)));
    startButton.layout(button("はじめる", {240, 4560, 2400, 600}));
    cardButton.layout(button("がんばりカード", {2880, 4560, 2400, 600}));

    progressLabel.layout(
        text("", {240, 840, 3000, 375}, Gothic(12, Bold), Black, Align::Left, false));
    // Zero width at first; Ask sets the width for each question.
    progressBar.layout({.At = {3360, 900, 0, 240},
                        .FillStyle = Fill::Solid,
                        .FillColor = ProgressGreen,
                        .BorderVisible = false,
                        .Visible = false});
    progressFrame.layout(
        {.At = {3360, 900, ProgressWidth, 240}, .BorderColor = TitleGreen, .Visible = false});
    questionLabel.layout(
        text("", {240, 1680, 4920, 1080}, Gothic(40, Bold), Black, Align::Right, false));
    answerBox.layout({.At = {5280, 1680, 2280, 1080},
                      .Font = Gothic(40, Bold),
                      .BackColor = White,
                      .Alignment = Align::Center,
                      .Visible = false});
    markLabel.layout(
        text("", {7680, 1680, 1680, 1080}, Gothic(40, Bold), Red, Align::Center, false));
    hintLabel.layout(text("", {240, 3000, 9120, 480}, Gothic(14, Bold), Black, Align::Left, false));
    summaryLabel.layout(
        text("", {240, 1560, 4920, 1440}, Gothic(14, Bold), Black, Align::Left, false));
    stampLabel.layout(text("", {240, 3120, 4920, 900}, Mincho(18, Bold), Red, Align::Left, false));
    fluentLegend.layout(text("みどり: はやく こたえられる　あか: きょうから",
                             {5280, 1200, 4080, 300}, Gothic(9), Black, Align::Left, false));
    // Cell r·10 + c. Row 0 and column 0 are borderless bold headers, and cell 0 holds the
    // operation sign.
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c)
            fluentCells.add(
                r * 10 + c,
                LabelProps{.At = {5280 + c * FluentCellWidth, 1560 + r * FluentCellHeight,
                                  FluentCellWidth, FluentCellHeight},
                           .Font = Gothic(9, r == 0 || c == 0 ? Bold : Weight::Regular),
                           .BackColor = White,
                           .ForeColor = Black,
                           .Alignment = Align::Center,
                           .BorderStyle = r == 0 || c == 0 ? Border::None : Border::Single,
                           .Visible = false});
    statusLabel.layout(text("", {240, 6120, 9120, 300}, Gothic(9), Red));
    closeButton.layout(button("とじる", {7920, 6600, 1440, 450}));

    // When this ticks before Enter, the question is answered as late.
    answerTimer.layout({.Interval = review::TimeLimitMs, .Enabled = false});
    // Keeps the ◎ or ○ on screen before the next question.
    rightTimer.layout({.Interval = RightShownMs, .Enabled = false});

    nameButtons.Click = [this](int i) { nameClicked(i); };
    startButton.Click = [this] { startClicked(); };
    cardButton.Click = [this] { cardClicked(); };
    closeButton.Click = [this] { closeClicked(); };
    answerTimer.Tick = [this] { answerTimedOut(); };
    rightTimer.Tick = [this] { rightShown(); };
    // The answer box keeps the keyboard: Enter answers, Tab goes nowhere.
    answerBox.Navigate = [this](NavigationKey key) {
        // Every navigation key is reported handled, so only Enter does anything.
        if (key == NavigationKey::Enter) enterPressed();
        return true;
    };
}

// Start and close are left out, so the keyboard can never start or leave a session.
bool frmReview::ReachedByKeyboard(const CommandButton& button) const {
    // Starting, like every start, is the mouse's; and no key leaves a session.
    return &button != &startButton && &button != &closeButton;
}

// Only the answer box is handled here: its focus is cleared and true is returned. Any other
// control returns false.
bool frmReview::FocusLeaving(const Control& leaving) {
    if (&leaving != &answerBox) return false;
    ClearFocus();
    return true;
}

// The choosers are cleared before filling, so opening the window again does not duplicate their
// items.
void frmReview::Form_Load() {
    session_.reset();
    handedIn_ = false;
    statusLabel.setCaption("");
    countChooser.clear();
    for (int n : Counts)
        countChooser.addItem(std::to_string(n) + "もん");
    fastChooser.clear();
    for (int s : FastSeconds)
        fastChooser.addItem(std::to_string(s) + "びょう いない");
    countChooser.setListIndex(2);
    fastChooser.setListIndex(1);
    danChooser.clear();
    for (const DanChoice& c : DanChoices())
        danChooser.addItem(c.Caption);
    danChooser.setListIndex(0);

    // The names the record knows, and the last session's name, set and settings.
    names_.clear();
    // Up to NamesShown non-empty names, in the order the record gives them.
    if (store::Recorder* record = app().recorderIfAny()) {
        for (const std::string& n : record->names())
            if (!n.empty() && int(names_.size()) < NamesShown) names_.push_back(n);
        learning::Filter last;
        last.Window = std::string(windows::Review);
        // The name is not filled in: a brother must not practise under his sister's name.
        // Her set and settings come back when her name is chosen.
        const std::vector<learning::Entry> latest = record->latest(last, 1);
        // Only the set is restored from the latest review entry; counts, speed and 段 stay at their
        // defaults until a name is chosen.
        if (!latest.empty()) ChooseSet(latest.front().Of.Exercise);
    }
    nameBox.setText("");
    for (int i = 0; i < NamesShown; ++i) {
        nameButtons[i].setVisible(size_t(i) < names_.size());
        if (size_t(i) < names_.size()) nameButtons[i].setCaption(names_[size_t(i)]);
    }
    Show(Screen::Setup);
}

// Ignored during a session. An id that names no 段 choice changes nothing; a match also switches to
// the times table, since 段 apply only there.
void frmReview::ChooseDan(const std::string& dan) {
    if (session_) return;
    for (size_t i = 0; i < DanChoices().size(); ++i)
        if (DanChoices()[i].Id == dan) {
            timesOption.setValue(true);
            danChooser.setListIndex(int(i));
        }
}

// Accepts either an option id or a caption, through idOf; a set that maps to no option leaves the
// selection as it is.
void frmReview::ChooseSet(const std::string& set) {
    if (session_) return;
    // An assignment kept by an earlier version may name the set by its caption.
    const std::string id = windows::idOf(windows::Review, windows::Choice::Exercise, set);
    OptionButton* options[] = {&timesOption, &sumsOption, &differencesOption};
    for (size_t k = 0; k < std::size(options); ++k)
        if (SetOptions()[k].Id == id) options[k]->setValue(true);
}

// The times table is the default whenever neither other option is set.
review::Set frmReview::chosenSet() const {
    return sumsOption.value()          ? review::Set::Sums
           : differencesOption.value() ? review::Set::Differences
                                       : review::Set::TimesTable;
}

review::Settings frmReview::chosenSettings() const {
    // Clamping turns an index of -1 (nothing selected) into the first item, so an empty count
    // chooser gives 10 problems.
    const int count = std::clamp(countChooser.listIndex(), 0, int(std::size(Counts)) - 1);
    const int fast = std::clamp(fastChooser.listIndex(), 0, int(std::size(FastSeconds)) - 1);
    const int dan = std::clamp(danChooser.listIndex(), 0, int(DanChoices().size()) - 1);
    // The 段 are the 九九's: the sums and differences practise every row.
    return {.Problems = Counts[count],
            .FastMs = FastSeconds[fast] * 1000,
            .Rows = timesOption.value() ? DanChoices()[size_t(dan)].Rows : std::vector<int>{}};
}

// Visibility depends only on the screen. The progress label also stays on at the end, where Finish
// writes "おわり" into it.
void frmReview::Show(Screen screen) {
    const bool setup = screen == Screen::Setup, asking = screen == Screen::Asking,
               end = screen == Screen::End;
    for (Control* c : std::initializer_list<Control*>{
             &nameCaption, &nameBox, &setCaption, &timesOption, &sumsOption, &differencesOption,
             &countCaption, &countChooser, &fastCaption, &fastChooser, &fastHint, &danCaption,
             &danChooser})
        c->setVisible(setup);
    for (int i = 0; i < NamesShown; ++i)
        nameButtons[i].setVisible(setup && size_t(i) < names_.size());
    for (Control* c :
         std::initializer_list<Control*>{&questionLabel, &answerBox, &markLabel, &hintLabel})
        c->setVisible(asking);
    progressLabel.setVisible(!setup);
    progressFrame.setVisible(asking);
    progressBar.setVisible(asking);
    summaryLabel.setVisible(end);
    stampLabel.setVisible(end);
    fluentLegend.setVisible(end);
    // All 100 cells, headers included.
    for (int i = 0; i < 100; ++i)
        fluentCells[i].setVisible(end);
    // Starting again, and the card, below what the end says.
    startButton.setVisible(!asking);
    cardButton.setVisible(!asking);
    // Start and card are hidden while asking; after a session the start button reads "もう いちど".
    startButton.setCaption(end ? "もう いちど" : "はじめる");
    startButton.setTop(4560);
    cardButton.setTop(4560);
}

// Restores this child's last review settings from her latest entry. Count and 段 are parsed back
// out of the Level text that levelOf wrote; the speed comes from FastMs.
void frmReview::nameClicked(int index) {
    if (session_ || index < 0 || size_t(index) >= names_.size()) return;
    const std::string& name = names_[size_t(index)];
    nameBox.setText(name);
    statusLabel.setCaption("");
    // This child's own settings, as her last session had them.
    store::Recorder* record = app().recorderIfAny();
    if (!record) return;
    const std::vector<learning::Entry> latest = record->latest(
        {.Who = learning::Filter::Names::One, .Name = name, .Window = std::string(windows::Review)},
        1);
    if (latest.empty()) return;
    const learning::Result& r = latest.front().Of;
    ChooseSet(r.Exercise);
    for (size_t i = 0; i < std::size(Counts); ++i)
        if (r.Level.rfind(std::to_string(Counts[i]) + "もん", 0) == 0)
            countChooser.setListIndex(int(i));
    for (size_t i = 0; i < std::size(FastSeconds); ++i)
        if (r.FastMs == FastSeconds[i] * 1000) fastChooser.setListIndex(int(i));
    // Back to the first choice, so a child whose level carries no 段 suffix gets every row.
    danChooser.setListIndex(0);
    for (size_t i = 1; i < DanChoices().size(); ++i) {
        // A suffix such as "・" plus a caption; the level must be longer than the suffix, so a
        // level made only of it never matches.
        const std::string tail = "・" + DanChoices()[i].Caption;
        if (r.Level.size() > tail.size() &&
            r.Level.compare(r.Level.size() - tail.size(), tail.size(), tail) == 0)
            danChooser.setListIndex(int(i));
    }
}

// Day number from local time; plan and fold use it to date the memories.
double frmReview::Today() const {
    return forms::localTimeNow().days();
}

void frmReview::startClicked() {
    if (session_) return;
    // Trimmed to one line and written back, so the box shows the exact name that is stored.
    child_ = forms::oneLine(nameBox.text());
    nameBox.setText(child_);
    // Every child has a memory of her own: a nameless session would share one with every
    // other nameless session.
    if (child_.empty()) {
        statusLabel.setCaption("なまえを えらぶか かいてから はじめてね");
        nameBox.setFocus();
        return;
    }
    store::Recorder* record = app().recorderIfAny();
    // With no recorder the session plans from empty memories.
    memories_ = record ? record->memories(child_) : std::vector<learning::FactMemory>{};
    const review::Settings settings = chosenSettings();
    std::vector<std::string> fluent;
    for (const learning::FactMemory& m : memories_)
        if (m.fluent()) fluent.push_back(m.Key);
    // Kept so that ShowFluent can colour the facts that became fluent during this session.
    fluentAtStart_ = fluent;
    // A placement session is the child's first in this set: no 段 restriction and no fact of the
    // set seen before. Only then does Finish suggest a speed.
    placement_ =
        settings.Rows.empty() &&
        std::none_of(memories_.begin(), memories_.end(), [&](const learning::FactMemory& m) {
            return m.seen() && review::setOf(m.Key) == chosenSet();
        });
    // The session is planned from memories_ before any answer changes them.
    session_.emplace(review::plan(chosenSet(), memories_, Today(), settings), settings,
                     std::move(fluent));
    handedIn_ = false;
    // Start time for the Seconds field that HandIn reports.
    startedAt_ = app().now();
    statusLabel.setCaption("");
    Show(Screen::Asking);
    Ask();
}

void frmReview::Ask() {
    const review::Session& s = *session_;
    // Finish resets session_, so nothing is asked after the last answer.
    if (s.stage() == review::Session::Stage::Finished) {
        Finish();
        return;
    }
    // Example: 4 done of 20 shows "5もんめ ／ 20もん" and a bar of 4800·4/20 = 960 twips; max(1, ·)
    // keeps an empty plan from dividing by zero.
    progressLabel.setCaption(std::to_string(s.done() + 1) + "もんめ ／ " +
                             std::to_string(s.total()) + "もん");
    progressBar.setWidth(double(ProgressWidth) * s.done() / std::max(1, s.total()));
    questionLabel.setCaption(review::questionOf(s.current()));
    markLabel.setCaption("");
    hintLabel.setCaption("こたえを かいて Enter");
    hintLabel.setForeColor(Black);
    answerBox.setText("");
    answerBox.setEnabled(true);
    answerBox.setFocus();
    // Response time is measured from here.
    shownAt_ = app().now();
    // Disabling first restarts the interval, so every question gets the full limit.
    answerTimer.setEnabled(false);
    answerTimer.setEnabled(true);
}

void frmReview::enterPressed() {
    // Enter is ignored while a right mark is on show, so an answer cannot be given twice.
    if (!session_ || rightTimer.enabled()) return;
    review::Session& s = *session_;
    const std::string typed = answerBox.text();
    // After a miss the session waits for a copy; a wrong copy is only cleared, with no new mark.
    if (s.stage() == review::Session::Stage::Copying) {
        if (s.copy(typed)) {
            Ask();
        } else {
            // A wrong copy stays until it is right.
            answerBox.setText("");
        }
        return;
    }
    // The timer keeps running, so an empty Enter still runs into the time limit.
    if (review::digitsOf(typed).empty()) return; // nothing (or no number) typed: nothing happens
    // Capped at one day so the millisecond count fits in an int.
    const int ms = int(std::min<long long>(app().now() - shownAt_, 24LL * 3600 * 1000));
    answerTimer.setEnabled(false);
    Answered(s.answer(typed, ms), false);
}

void frmReview::answerTimedOut() {
    answerTimer.setEnabled(false);
    // A tick outside the asking stage (copying, or no session) does nothing.
    if (!session_ || session_->stage() != review::Session::Stage::Asking) return;
    // A time of -1 tells the session the answer was late; whatever the box holds is handed in.
    Answered(session_->answer(answerBox.text(), -1), true);
}

void frmReview::Answered(const learning::Problem& p, bool late) {
    // The child's memory of the fact moves as the record's will when the result is stored.
    const auto it = std::find_if(memories_.begin(), memories_.end(),
                                 [&](const learning::FactMemory& m) { return m.Key == p.Key; });
    // A fact seen for the first time gets a fresh memory, appended so that ShowFluent sees it.
    learning::FactMemory& m =
        it != memories_.end() ? *it : memories_.emplace_back(learning::FactMemory{.Key = p.Key});
    // Folds the answer into the memory with the session's latest reask entry and the chosen fast
    // limit, so the end grid matches what the record will hold.
    learning::evidence::fold(m, p, session_->reasks().back(), chosenSettings().FastMs, Today());
    markLabel.setForeColor(Red);
    if (p.Mark == learning::Verdict::Right) {
        // Fast and right is a double circle; right but slow, a single one.
        const bool fast = learning::evidence::speedOf(p, chosenSettings().FastMs) ==
                          learning::evidence::Speed::Fast;
        markLabel.setCaption(fast ? "◎" : "○");
        // rightShown then moves to the next question.
        rightTimer.setEnabled(true);
        return;
    }
    // Missed: the right answer, to be copied before going on.
    markLabel.setCaption(p.Answer);
    // For example, "こたえは 42 だよ。42 と かいて Enter", prefixed by "じかん ぎれ。" when the limit ran out.
    hintLabel.setCaption(std::string(late ? "じかん ぎれ。" : "") + "こたえは " + p.Answer +
                         " だよ。" + p.Answer + " と かいて Enter");
    hintLabel.setForeColor(Red);
    answerBox.setText("");
}

void frmReview::rightShown() {
    rightTimer.setEnabled(false);
    if (session_) Ask();
}

void frmReview::Finish() {
    answerTimer.setEnabled(false);
    const review::Session& s = *session_;
    // Handed in while session_ still holds the answers, before the reset below.
    HandIn(true);
    progressLabel.setCaption("おわり");
    std::string summary = std::to_string(s.done()) + "もん ちゅう　せいかい " +
                          std::to_string(s.right()) + "もん\nはやい（" +
                          std::to_string(chosenSettings().FastMs / 1000) + "びょう いない） " +
                          std::to_string(s.fast()) + "もん";
    // Her first session of the set also measured how fast she answers what she knows: the
    // limit it suggests, for the grown-up beside her to set (the setting stays as it is).
    if (const int suggested = review::suggestedFastSeconds(s.answers()); placement_ && suggested)
        summary += "\nはやい こたえの めやす: " + std::to_string(suggested) + "びょう";
    summaryLabel.setCaption(summary);
    ShowFluent();
    stampLabel.setCaption("◎ きょうの スタンプ　" + forms::localNow("M/d"));
    // Reset after the summary is built, so startClicked accepts a new start.
    session_.reset();
    Show(Screen::End);
}

void frmReview::ShowFluent() {
    const review::Set set = chosenSet();
    fluentCells[0].setCaption(set == review::Set::TimesTable ? "×"
                              : set == review::Set::Sums     ? "＋"
                                                             : "−");
    // Header numbers 1-9 along row 0 (cells 1-9) and down column 0 (cells 10, 20 … 90).
    for (int i = 1; i <= 9; ++i) {
        fluentCells[i].setCaption(std::to_string(i));
        fluentCells[i * 10].setCaption(std::to_string(i));
    }
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 9; ++c) {
            const std::string key = review::factAt(set, r, c);
            const auto m =
                std::find_if(memories_.begin(), memories_.end(),
                             [&](const learning::FactMemory& x) { return x.Key == key; });
            // Green shows the answer for every fluent fact; red text marks one that was not fluent
            // when the session started.
            const bool fluent = m != memories_.end() && m->fluent();
            const bool before = std::find(fluentAtStart_.begin(), fluentAtStart_.end(), key) !=
                                fluentAtStart_.end();
            Label& cell = fluentCells[r * 10 + c];
            cell.setCaption(fluent ? review::rightAnswerOf(key) : "");
            cell.setBackColor(fluent ? FluentGreen : White);
            cell.setForeColor(fluent && !before ? Red : Black);
        }
}

void frmReview::HandIn(bool finished) {
    // Runs once per session, and never for a session with no answers, so Closing after Finish adds
    // nothing.
    if (!session_ || handedIn_ || session_->answers().empty()) return;
    handedIn_ = true;
    const review::Session& s = *session_;
    const review::Settings settings = chosenSettings();
    // The score counts right answers out of those given, so an unfinished session is scored on its
    // own answers.
    app().results().add({.Window = std::string(windows::Review),
                         .Title = Title,
                         .Exercise = std::string(SetOptions()[size_t(chosenSet())].Id),
                         .Level = levelOf(settings),
                         .Score = s.right(),
                         .FullScore = s.done(),
                         .Seconds = int((app().now() - startedAt_ + 500) / 1000),
                         .Name = child_,
                         .Problems = s.answers(),
                         .Finished = finished,
                         .FastMs = settings.FastMs});
}

forms::Document frmReview::stampCard() {
    const std::string name = forms::oneLine(nameBox.text());
    store::Recorder* record = app().recorderIfAny();
    // Without a recorder the card carries only the name and today.
    if (!record) return stampCardDocument({.Name = name, .Today = forms::today().text()});
    return stampCardDocument(stampCardOf(
        *record, {.Who = learning::Filter::Names::One, .Name = name}, forms::today().text()));
}

void frmReview::cardClicked() {
    // PrintDocument returning false means a print is still running; the child is asked to press
    // again later.
    statusLabel.setCaption(PrintDocument(stampCard())
                               ? "がんばりカードを いんさつします"
                               : "いま いんさつちゅうです。おわってから もういちど おしてください");
}

void frmReview::Closing() {
    // Closed midway: every answer given is kept, the session marked unfinished.
    answerTimer.setEnabled(false);
    rightTimer.setEnabled(false);
    HandIn(false);
    session_.reset();
}

void frmReview::closeClicked() {
    // Shows the menu before this window unloads.
    Show(windows::Menu);
    Unload();
}

} // namespace drills
