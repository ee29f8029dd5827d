// Worksheet: what every drill window that looks like a printed sheet shares, whether or not it
// runs the timed cycle: the date and name row, the red rules across the header, the two option
// frames ("えらんでね" with Option1..Option4, the levels with Option5..Option7), the look of
// titles, sheet buttons and the bear, the keyboard flow through the answer boxes, and the way
// back to the menu. Each sheet places these with the Layout… helpers, at its own places and
// with its own captions, and adds only its own controls and rules.
//
// It holds no problem, no score and no clock (DrillWindow adds the timed cycle).
#pragma once

#include "learning/problem_key.h"
#include "learning/results.h"
#include "platform/forms/form.h"
#include "platform/value/value.h"
#include "windows/windows.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace drills {

class Worksheet : public forms::Form {
public:
    // The date and name row; the child may fill it in, no drill reads it.
    forms::ControlArray<forms::TextBox> Text11{this}; // month (0), day (1), name (2)
    forms::Label MonthCaption{this};                  // "がつ"
    forms::Label DayCaption{this};                    // "にち"
    forms::Label NameCaption{this};                   // "なまえ"
    // The red rules across the header, indexed as each sheet numbers them.
    forms::ControlArray<forms::Line> Line1{this};
    // The choice frame ("えらんでね") and the level frame, on the sheets that have them.
    forms::Frame Frame1{this};
    forms::OptionButton Option1{this};
    forms::OptionButton Option2{this};
    forms::OptionButton Option3{this};
    forms::OptionButton Option4{this};
    forms::Frame Frame2{this};
    forms::OptionButton Option5{this};
    forms::OptionButton Option6{this};
    forms::OptionButton Option7{this};

    // The exercise and level options with these ids (windows/windows.h; Option1..Option4 and
    // Option5..Option7 in the catalogue's order), selected as a child would click them; an
    // empty id chooses nothing. The sheet must be loaded. An id it has none of is left as it is.
    void ChooseOptions(const std::string& exercise, const std::string& level);
    // The captions of its exercise and its level options, as the layout gives them.
    std::vector<std::string> ExerciseCaptions() const;
    std::vector<std::string> LevelCaptions() const;
    // The id of the option selected in a frame (by its place in the frame); empty when the
    // frame has none selected or the drill no options there.
    std::string SelectedOptionId(windows::Choice c) const;

    // The colours the worksheets share.
    static constexpr forms::Color SheetGreen = 0x00C0FFC0;
    static constexpr forms::Color ScorePink = 0x008080FF;
    static constexpr forms::Color ButtonBlue = 0x00FFC0C0;
    static constexpr forms::Color FrameTextBlue = 0x00C00000;

protected:
    Worksheet(forms::Application& app, std::string name);

    // Back to the menu: the menu comes to the front (loaded again if it was closed), and this
    // sheet closes.
    void BackToMenu();
    // The name typed in the name box Text11(2); empty on a sheet without one.
    std::string TypedName() const;
    // Int(Rnd × count) + first: a whole number from first to first + count − 1.
    value::Single DrawWhole(int count, int first);

    // The looks the sheets share; each sheet gives the place.
    static forms::ImageProps Bear(int left, int top);
    // A sheet title: white, "ＭＳ Ｐ明朝" 12 pt bold unless the sheet says otherwise.
    static forms::LabelProps Title(std::string caption, forms::Box at,
                                   forms::Font font = forms::Mincho(12, forms::Bold));
    // A graphical button on the sheet's blue, 855 x 375, "ＭＳ Ｐ明朝" 9 pt bold.
    static forms::ButtonProps SheetButton(std::string caption, int left, int top);

    // Places of the date and name row: the month box, "がつ", the day box, "にち", "なまえ"
    // and the name box, all in one font. A sheet written in kanji gives its own captions.
    struct DateRow {
        forms::Box Month, MonthCaption, Day, DayCaption, NameCaption, Name;
        std::string MonthText = "がつ", DayText = "にち", NameText = "なまえ";
    };
    void LayoutDateRow(const DateRow& at, const forms::Font& font);
    // The row most sheets have at y 600: the month box at 840, the day box at 2280, the name
    // box at 5040, captioned in kana (がつ, にち, なまえ) or in kanji (月, 日, 名前).
    enum class DateCaptions { Kana, Kanji };
    static DateRow UsualDateRow(DateCaptions captions);
    // A red rule of width 2 across the header, Line1(index), from (x1, y) to (x2, y).
    void LayoutRule(int index, int x1, int y, int x2);

    // An option frame: its caption, place and colours, and its options in order (the first
    // selected when the window opens). Places of options are in twips inside the frame.
    struct Choice {
        std::string Caption;
        forms::Box At;
        forms::Color BackColor = forms::White;
    };
    struct OptionFrame {
        std::string Caption;
        forms::Box At;
        forms::Color BackColor = ButtonBlue;
        forms::Color ForeColor = forms::SystemButtonText;
        forms::Font Font = forms::Mincho(8.25);
        forms::Font OptionFont = forms::Mincho(9, forms::Bold);
        std::vector<Choice> Options;
        bool Visible = true;
    };
    // Frame1 with Option1, Option2 … as many as the frame lists (at most four).
    void LayoutChoices(const OptionFrame& f);
    // Frame2 with Option5, Option6 … as many as the frame lists (at most three).
    void LayoutLevels(const OptionFrame& f);
    // The "レベル" frame most sheets have at (left, top): 1215 x 1335, ﾚﾍﾞﾙ１ (selected),
    // ﾚﾍﾞﾙ２ and ﾚﾍﾞﾙ３ on white.
    static OptionFrame ThreeLevels(int left, int top);
    // The selected level of Frame2: 1, 2 or 3.
    int Level() const;

    // The answer boxes in reading order. Enter and Tab move to the next box that can take the
    // focus, Shift+Tab to the one before; the last wraps to the first, so the keyboard never
    // leaves the answers for a button where a stray key would draw a new sheet. A sheet may
    // chain anew (a game that fills other boxes); Enter and Tab in a box left out of the
    // chain go to its first box.
    void ChainAnswerBoxes(std::vector<forms::TextBox*> inReadingOrder);
    // The keyboard into the first answer box that can take it, as every start does.
    void FocusFirstAnswer();

    // A box holding nothing but blanks looks empty to the child, and counts as empty.
    static bool LooksEmpty(const std::string& typed);

    // The problems of the sheet as its own marking judged them, in the sheet's order, for the
    // learning record; the marking notes each one as it judges it.
    // Keys are made by learning/problem_key.h when the question is asked.
    std::vector<learning::Problem> MarkedProblems;
    void NoteProblem(std::string key, std::string typed, value::Single answer, bool right);
    // Whether a set or series reached its end before it was handed in.
    enum class SetEnd { Finished, Unfinished };
    // One graded sheet (or set) as the learning record keeps it.
    struct Graded {
        std::string Title, Exercise, Level;
        int Score = 0;
        int FullScore = 100;
        int Seconds = 0;
        bool Finished = true;
    };
    // Hands the result, with the problems noted since the last one, to the learning record;
    // it never waits and never fails the sheet. A drawn sheet hands in one result: its first
    // grading is the child's try of each problem. A later grading of the same sheet (the
    // corrections shown, some written into its boxes) hands in nothing, until SheetDrawn.
    void HandInResult(Graded g);
    // A new sheet (or set) is on the screen: its first grading is handed in.
    void SheetDrawn() { handedIn_ = false; }

    // No single key loses a child's work. A button that draws anew, ends or closes the sheet
    // is reached by the mouse only; the keyboard never rests on it.
    bool ReachedByKeyboard(const forms::CommandButton& button) const override;
    // A control holding the focus hides: the focus goes to HarmlessPlace, or nowhere.
    bool FocusLeaving(const forms::Control& leaving) override;
    // Where the focus may go when the control holding it hides: the next answer box that can
    // take it (after the leaving one, when that is an answer box). Null when there is none.
    virtual forms::Control* HarmlessPlace(const forms::Control& leaving);

private:
    void layoutFrame(forms::Frame& frame, std::initializer_list<forms::OptionButton*> options,
                     const OptionFrame& f);
    // The first box at or after (or at or before) position from, wrapping, that can take
    // the focus, other than skip; null when none can.
    enum class Direction { Forwards, Backwards };
    forms::TextBox* availableAnswer(size_t from, Direction way, const forms::Control* skip) const;
    std::vector<forms::TextBox*> answerChain_;
    bool handedIn_ = false; // the sheet on the screen has handed in its result
};

} // namespace drills
