// The ふくしゅう window: a few minutes a day of one-digit facts, one at a time and timed, chosen
// for the child by what the record says it remembers (learning/review.h). Before a session the
// child types or picks a name, chooses 九九, たしざん or ひきざん, and presses はじめる with the
// mouse. In the session one box has the keyboard throughout: Enter answers, a right answer shows
// "○" for a moment, a wrong one (or none within 10 s) shows the right answer in red, to be typed
// once before going on. At the end it says how many were right and fast, and stamps the day.
//
// Each answer's milliseconds are counted on the application's monotonic clock from when the
// problem is shown. The answers go to the record as one result of this window when the session
// ends, or as far as they went when the window is closed midway. It reads the record for the
// names, the child's memories of the facts and the last name and set chosen; it writes nothing
// but its results. がんばりカード prints the child's stamp card.
#pragma once

#include "learning/review.h"
#include "platform/forms/document.h"
#include "platform/forms/form.h"
#include "platform/forms/lists.h"

#include <optional>

#include <string>
#include <vector>

namespace drills {

class frmReview final : public forms::Form {
public:
    explicit frmReview(forms::Application& app);

    static constexpr int NamesShown = 8;     // name buttons at most
    static constexpr int RightShownMs = 600; // how long "◎" or "○" stays
    static constexpr const char* Title = "ふくしゅう";

    forms::Label titleLabel{this};
    // Before a session.
    forms::Label nameCaption{this};                              // "だれが やる？"
    forms::TextBox nameBox{this};                                // the child's name
    forms::ControlArray<forms::CommandButton> nameButtons{this}; // names in the record
    forms::Label setCaption{this};                               // "れんしゅう"
    forms::OptionButton timesOption{this};                       // 九九
    forms::OptionButton sumsOption{this};                        // たしざん
    forms::OptionButton differencesOption{this};                 // ひきざん
    forms::Label countCaption{this};                             // "もんだいの かず"
    forms::ComboBox countChooser{this};                          // 10 … 40
    forms::Label fastCaption{this};                              // "はやい"
    forms::ComboBox fastChooser{this};                           // 2 … 6 びょう
    forms::Label fastHint{this};                                 // what はやい means
    forms::Label danCaption{this};                               // "九九の だん"
    forms::ComboBox danChooser{this};       // ぜんぶ, 7のだん, 2〜5のだん …
    forms::CommandButton startButton{this}; // はじめる
    forms::CommandButton cardButton{this};  // がんばりカード
    forms::CommandButton closeButton{this}; // とじる
    // In a session.
    forms::Label progressLabel{this}; // "3もんめ / 20もん"
    forms::Shape progressFrame{this}; // the session as a bar: its length never changes
    forms::Shape progressBar{this};   // the problems answered, filled
    forms::Label questionLabel{this}; // "7 × 8 ＝"
    forms::TextBox answerBox{this};   // the one box with the keyboard
    forms::Label markLabel{this};     // "◎" fast, "○" right, or the right answer in red
    forms::Label hintLabel{this};     // what to do now
    forms::Label summaryLabel{this};  // at the end
    forms::Label stampLabel{this};    // the day's stamp
    forms::Label fluentLegend{this};  // what the table at the end shows
    // At the end, the set's 9 × 9 (with its headings, 10 × 10): the facts she knows well,
    // those that became so today in red.
    forms::ControlArray<forms::Label> fluentCells{this};
    forms::Label statusLabel{this}; // what went wrong (printing)
    forms::Timer answerTimer{this}; // the 10 s limit
    forms::Timer rightTimer{this};  // "○" for a moment

    void Form_Load() override;
    void Closing() override;
    bool ReachedByKeyboard(const forms::CommandButton& button) const override;
    bool FocusLeaving(const forms::Control& leaving) override;

    void startClicked();
    void cardClicked();
    void closeClicked();
    void nameClicked(int index);
    // Enter in the answer box: an answer, or the copy of the right one.
    void enterPressed();
    void answerTimedOut();
    void rightShown();

    // The set by its id as a teacher's かだい keeps it ("times", "sums", "differences"; see
    // windows/windows.h), chosen before a session.
    void ChooseSet(const std::string& set);
    // Chooses the 九九 kept to the 段 of an option's id ("dan-7"); "all" for every 段.
    void ChooseDan(const std::string& dan);

    bool inSession() const { return session_.has_value(); }
    const learning::review::Session* session() const { return session_ ? &*session_ : nullptr; }
    learning::review::Set chosenSet() const;
    learning::review::Settings chosenSettings() const;
    // The stamp card of the name in the box, as printed.
    forms::Document stampCard();

private:
    enum class Screen { Setup, Asking, End };
    void Show(Screen screen);
    using Form::Show;
    void Ask();
    // An answer given (or none, late): the child's memory moved, "○" or the answer to copy.
    void Answered(const learning::Problem& p, bool late);
    void Finish();
    void ShowFluent(); // the table of the facts she knows well
    void HandIn(bool finished);
    double Today() const;

    std::optional<learning::review::Session> session_;
    std::vector<learning::FactMemory> memories_; // the child's, kept up to date in the session
    std::string child_;                          // the name the session is for
    long long shownAt_ = 0;                      // when the problem was shown (app time, ms)
    long long startedAt_ = 0;
    bool handedIn_ = false;
    std::vector<std::string> names_;         // nameButtons' names
    std::vector<std::string> fluentAtStart_; // the facts she knew well before the session
    bool placement_ = false;                 // the session is her first of the set
};

} // namespace drills
