/*
 * Holds the parts every worksheet shares: the way back to the menu, layout helpers for the date
 * row, rules, buttons and option frames, the keyboard chain through the answer boxes, and the
 * record of a grading. MarkSheet notes each problem into MarkedProblems through NoteProblem, and
 * HandInResult moves those notes into the application's results on the first grading only. Option
 * buttons map to catalogue ids by position, so frameOptions and windows::optionsOf must list a
 * frame's options in the same order. Focus moves only among boxes passed to ChainAnswerBoxes;
 * until it is called, FocusFirstAnswer and HarmlessPlace find nothing.
 */
#include "drills/common/worksheet.h"

#include "platform/forms/application.h"
#include "windows/windows.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

namespace drills {

using namespace forms;

Worksheet::Worksheet(Application& app, std::string name) : Form(app, std::move(name)) {}

// The menu is shown before this sheet is unloaded.
void Worksheet::BackToMenu() {
    Show(windows::Menu);
    Unload();
}

std::string Worksheet::TypedName() const {
    // The name box is index 2 of Text11, as LayoutDateRow adds it; a sheet without that box gives
    // an empty name.
    return Text11.contains(2) ? Text11[2].text() : std::string();
}

// Gives a whole number from first to first + count - 1 if Rnd is below 1. For example, count 10
// and first 1 with Rnd 0.73 gives 7.3, Int makes it 7, and the result is 8.
value::Single Worksheet::DrawWhole(int count, int first) {
    // The product is taken in single precision, like every other problem value.
    const value::Single scaled = Rnd() * static_cast<value::Single>(count);
    return static_cast<value::Single>(value::Int(scaled)) + static_cast<value::Single>(first);
}

ImageProps Worksheet::Bear(int left, int top) {
    return {.Picture = "bear",
            .At = {left, top, 1200, 1200},
            .Description = "にこにこ している くまさん"};
}

LabelProps Worksheet::Title(std::string caption, Box at, Font font) {
    return {.Caption = std::move(caption), .At = at, .Font = std::move(font), .BackColor = White};
}

ButtonProps Worksheet::SheetButton(std::string caption, int left, int top) {
    return {.Caption = std::move(caption),
            .At = {left, top, 855, 375},
            .Font = Mincho(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true};
}

void Worksheet::LayoutDateRow(const DateRow& at, const Font& font) {
    const auto caption = [&](std::string text, Box box) {
        return LabelProps{.Caption = std::move(text),
                          .At = box,
                          .Font = font,
                          .BackColor = White,
                          .Alignment = Align::Center};
    };
    MonthCaption.layout(caption(at.MonthText, at.MonthCaption));
    DayCaption.layout(caption(at.DayText, at.DayCaption));
    NameCaption.layout(caption(at.NameText, at.NameCaption));
    Text11.add(0, TextBoxProps{.At = at.Month, .Font = font, .Alignment = Align::Center});
    Text11.add(1, TextBoxProps{.At = at.Day, .Font = font, .Alignment = Align::Center});
    Text11.add(2, TextBoxProps{.At = at.Name, .Font = font});
}

// The boxes sit at fixed places on one row at top 600; the captions are set here only for the
// Kanji form, and otherwise keep the DateRow's own values.
Worksheet::DateRow Worksheet::UsualDateRow(DateCaptions captions) {
    DateRow row{.Month = {840, 600, 495, 375},
                .MonthCaption = {1440, 600, 615, 255},
                .Day = {2280, 600, 615, 375},
                .DayCaption = {3000, 600, 615, 255},
                .NameCaption = {4080, 600, 855, 375},
                .Name = {5040, 600, 2055, 375}};
    if (captions == DateCaptions::Kanji) {
        row.MonthText = "月";
        row.DayText = "日";
        row.NameText = "名前";
    }
    return row;
}

// A horizontal red rule two wide, from x1 to x2 at height y, stored at the given index of Line1.
void Worksheet::LayoutRule(int index, int x1, int y, int x2) {
    Line1.add(
        index,
        LineProps{.X1 = x1, .Y1 = y, .X2 = x2, .Y2 = y, .BorderColor = Red, .BorderWidth = 2});
}

void Worksheet::layoutFrame(Frame& frame, std::initializer_list<OptionButton*> options,
                            const OptionFrame& f) {
    frame.layout({.Caption = f.Caption,
                  .At = f.At,
                  .Font = f.Font,
                  .BackColor = f.BackColor,
                  .ForeColor = f.ForeColor,
                  .Visible = f.Visible});
    auto option = options.begin();
    // Options and buttons are paired in order, and the loop stops at whichever list is shorter, so
    // extra buttons are left untouched. Only the first option starts selected.
    for (size_t i = 0; i < f.Options.size() && option != options.end(); ++i, ++option) {
        const Choice& c = f.Options[i];
        (*option)->layout({.Caption = c.Caption,
                           .At = c.At,
                           .Font = f.OptionFont,
                           .BackColor = c.BackColor,
                           .Value = i == 0,
                           .In = &frame});
    }
}

void Worksheet::LayoutChoices(const OptionFrame& f) {
    layoutFrame(Frame1, {&Option1, &Option2, &Option3, &Option4}, f);
}

void Worksheet::LayoutLevels(const OptionFrame& f) {
    layoutFrame(Frame2, {&Option5, &Option6, &Option7}, f);
}

Worksheet::OptionFrame Worksheet::ThreeLevels(int left, int top) {
    return {.Caption = "レベル",
            .At = {left, top, 1215, 1335},
            .Options = {{"ﾚﾍﾞﾙ１", {120, 240, 975, 285}},
                        {"ﾚﾍﾞﾙ２", {120, 600, 975, 285}},
                        {"ﾚﾍﾞﾙ３", {120, 960, 975, 255}}}};
}

// The higher levels are checked first; with Option5 selected, or with none, the level is 1.
int Worksheet::Level() const {
    if (Option7.value()) return 3;
    if (Option6.value()) return 2;
    return 1;
}

// Boxes from the previous chain that the new one omits would otherwise keep handlers that point
// into the old chain. They are sent to the first box of the new chain instead.
void Worksheet::ChainAnswerBoxes(std::vector<TextBox*> inReadingOrder) {
    // Boxes of an earlier chain that this one leaves out lead back into it.
    for (TextBox* old : answerChain_)
        if (std::find(inReadingOrder.begin(), inReadingOrder.end(), old) == inReadingOrder.end())
            old->Navigate = [this](NavigationKey) {
                FocusFirstAnswer();
                return true;
            };
    answerChain_ = std::move(inReadingOrder);
    const size_t n = answerChain_.size();
    for (size_t at = 0; at < n; ++at) {
        // n is captured when the chain is built. Going back from box 0 in a chain of 4 starts the
        // search at (0 + 3) % 4 = 3. The key is reported as taken even when no box can take the
        // focus.
        answerChain_[at]->Navigate = [this, at, n](NavigationKey key) {
            // The next box that can take the focus; hidden or disabled boxes are passed over.
            // With no other box the focus stays in this one.
            const bool back = key == NavigationKey::BackTab;
            if (TextBox* box = availableAnswer((back ? at + n - 1 : at + 1) % n,
                                               back ? Direction::Backwards : Direction::Forwards,
                                               answerChain_[at]))
                box->setFocus();
            return true;
        };
    }
}

// Tries each box at most once, wrapping around the chain. Backwards from 3 in a chain of 4 visits
// 3, 2, 1, 0. Returns null for an empty chain or when only the skipped box could take the focus.
TextBox* Worksheet::availableAnswer(size_t from, Direction way, const Control* skip) const {
    const size_t n = answerChain_.size();
    for (size_t k = 0; k < n; ++k) {
        TextBox* box =
            answerChain_[way == Direction::Forwards ? (from + k) % n : (from + n - k) % n];
        if (box != skip && box->loaded() && box->visible() && box->enabled()) return box;
    }
    return nullptr;
}

// Spaces, tabs, line ends and the three-byte UTF-8 ideographic space all count as blank. Any other
// byte means something was typed, and an empty string counts as empty.
bool Worksheet::LooksEmpty(const std::string& typed) {
    for (size_t at = 0; at < typed.size();) {
        if (typed[at] == ' ' || typed[at] == '\t' || typed[at] == '\n' || typed[at] == '\r') {
            ++at;
        } else if (typed.compare(at, 3, "\u3000") == 0) {
            at += 3;
        } else {
            return false;
        }
    }
    return true;
}

void Worksheet::NoteProblem(std::string key, std::string typed, value::Single answer, bool right) {
    using learning::Verdict;
    // Right is checked before emptiness, so a right answer is never marked Empty.
    const Verdict mark = right               ? Verdict::Right
                         : LooksEmpty(typed) ? Verdict::Empty
                                             : Verdict::Wrong;
    MarkedProblems.push_back({.Key = std::move(key),
                              .Typed = std::move(typed),
                              .Answer = value::Str(answer),
                              .Mark = mark});
}

// Only the first grading is recorded. Notes gathered by later gradings are thrown away, so they
// cannot pile up into the next record.
void Worksheet::HandInResult(Graded g) {
    if (handedIn_) {
        MarkedProblems.clear(); // graded again: the corrections are the program's, not a try
        return;
    }
    handedIn_ = true;
    // std::exchange moves the notes into the record and leaves MarkedProblems empty.
    app().results().add({.Window = name(),
                         .Title = std::move(g.Title),
                         .Exercise = std::move(g.Exercise),
                         .Level = std::move(g.Level),
                         .Score = g.Score,
                         .FullScore = g.FullScore,
                         .Seconds = g.Seconds,
                         .Name = TypedName(),
                         .Problems = std::exchange(MarkedProblems, {}),
                         .Finished = g.Finished});
}

namespace {
// A frame's option buttons, in the catalogue's order of its options.
template <class Sheet> auto frameOptions(Sheet& w, windows::Choice c) {
    using Button = std::conditional_t<std::is_const_v<Sheet>, const OptionButton*, OptionButton*>;
    // Both lists are indexed by position, so this order must match the catalogue's order for the
    // frame.
    if (c == windows::Choice::Exercise)
        return std::vector<Button>{&w.Option1, &w.Option2, &w.Option3, &w.Option4};
    return std::vector<Button>{&w.Option5, &w.Option6, &w.Option7};
}
} // namespace

void Worksheet::ChooseOptions(const std::string& exercise, const std::string& level) {
    for (const auto& [c, id] : {std::pair{windows::Choice::Exercise, &exercise},
                                std::pair{windows::Choice::Level, &level}}) {
        // An empty id leaves that frame's selection as it is.
        if (id->empty()) continue;
        const std::span<const windows::Option> options = windows::optionsOf(name(), c);
        const auto buttons = frameOptions(*this, c);
        // An assignment kept by an earlier version may name the option by its caption.
        const std::string wanted = windows::idOf(name(), c, *id);
        // Only the first matching option is clicked. A matching button that is not loaded is
        // skipped, and the frame keeps its selection.
        for (size_t k = 0; k < options.size() && k < buttons.size(); ++k)
            if (options[k].Id == wanted && buttons[k]->loaded()) {
                buttons[k]->click();
                break;
            }
    }
}

// Returns the id of the first loaded, selected button, or an empty string when none is selected.
std::string Worksheet::SelectedOptionId(windows::Choice c) const {
    const std::span<const windows::Option> options = windows::optionsOf(name(), c);
    const auto buttons = frameOptions(*this, c);
    for (size_t k = 0; k < options.size() && k < buttons.size(); ++k)
        if (buttons[k]->loaded() && buttons[k]->value()) return std::string(options[k].Id);
    return {};
}

// Buttons with empty captions are left out, so the list can be shorter than the frame.
std::vector<std::string> Worksheet::ExerciseCaptions() const {
    std::vector<std::string> out;
    for (const OptionButton* o : {&Option1, &Option2, &Option3, &Option4})
        if (!o->caption().empty()) out.push_back(o->caption());
    return out;
}

std::vector<std::string> Worksheet::LevelCaptions() const {
    std::vector<std::string> out;
    for (const OptionButton* o : {&Option5, &Option6, &Option7})
        if (!o->caption().empty()) out.push_back(o->caption());
    return out;
}

void Worksheet::FocusFirstAnswer() {
    if (TextBox* box = availableAnswer(0, Direction::Forwards, nullptr)) box->setFocus();
}

// Returns false only for buttons whose caption is one of these exact strings: those that start,
// draw anew or end the sheet.
bool Worksheet::ReachedByKeyboard(const CommandButton& button) const {
    // "つぎの　　ページ" turns to a new page of the tables, as a start does.
    static constexpr std::string_view drawAnewEndOrClose[] = {
        "スタート", "かいし", "つぎの　　ページ", "やめる", "おわり"};
    const std::string caption = button.caption();
    return std::find(std::begin(drawAnewEndOrClose), std::end(drawAnewEndOrClose), caption) ==
           std::end(drawAnewEndOrClose);
}

// The focus goes to the harmless place unless there is none or it is the control that is leaving;
// otherwise the form keeps no focus. Returns true in every case.
bool Worksheet::FocusLeaving(const Control& leaving) {
    if (Control* place = HarmlessPlace(leaving); place && place != &leaving)
        place->setFocus();
    else
        ClearFocus();
    return true;
}

Control* Worksheet::HarmlessPlace(const Control& leaving) {
    const auto in = std::find(answerChain_.begin(), answerChain_.end(), &leaving);
    // If the leaving control is not in the chain, the search starts at the first box. Leaving box
    // 2 of a chain of 3 gives 3, which wraps to 0.
    const size_t from = in == answerChain_.end() ? 0 : size_t(in - answerChain_.begin()) + 1;
    return answerChain_.empty()
               ? nullptr
               : availableAnswer(from % answerChain_.size(), Direction::Forwards, &leaving);
}

} // namespace drills
