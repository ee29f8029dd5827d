#include "recordview/work_window.h"

#include "platform/forms/application.h"
#include "platform/forms/plain_text.h"
#include "recordview/class_window.h"
#include "recordview/look.h"
#include "windows/windows.h"

#include <algorithm>

namespace recordview {

using namespace forms;

namespace {

constexpr int Minutes[] = {5, 10, 15, 20, 30};
constexpr const char* WholeClass = "クラス全員";
constexpr const char* ChosenPupils = "えらんだ子だけ";
constexpr const char* Check = "✓ ";
constexpr const char* NoChoice = "（なし）";

ButtonProps button(std::string caption, Box at, bool visible = true) {
    return {.Caption = std::move(caption),
            .At = at,
            .Font = Gothic(9, Bold),
            .BackColor = ButtonBlue,
            .Graphical = true,
            .Visible = visible};
}

LabelProps caption(std::string text, Box at) {
    return {.Caption = std::move(text), .At = at, .Font = Gothic(9, Bold), .BackColor = Paper};
}

// ふくしゅう is set by its sets and minutes; a sheet by its own options.
bool isReview(const std::string& window) {
    return window == windows::Review;
}

} // namespace

std::string WorkText(const learning::ClassWork& w) {
    const learning::Assignment& a = w.Of;
    std::string text = learning::titleOf(a, "　") + "　" + Amount(a, a.Times) + "　" +
                       learning::monthDay(a.FirstDay) + "〜" + learning::monthDay(a.LastDay) + "　";
    if (w.Accounts.empty()) {
        text += WholeClass;
    } else {
        for (size_t i = 0; i < w.Accounts.size(); ++i)
            text += (i ? "・" : "") + w.Accounts[i];
    }
    const int done = int(std::count_if(w.Pupils.begin(), w.Pupils.end(),
                                       [&](const auto& p) { return p.second.Done >= a.Times; }));
    return text + "　できた子 " + std::to_string(done) + "人";
}

frmWork::frmWork(Application& app) : Form(app, std::string(windows::Work)) {
    window({.Caption = "かだい", .ClientWidth = 9600, .ClientHeight = 8400, .BackColor = Paper});
    titleLabel.layout({.Caption = "かだい",
                       .At = {240, 120, 3000, 435},
                       .Font = Gothic(16, Bold),
                       .BackColor = Paper,
                       .ForeColor = TitleGreen});
    workList.layout({.At = {240, 660, 9120, 2280}, .Font = Gothic(9), .Name = "かだい"});
    newButton.layout(button("あたらしい かだい", {240, 3060, 2040, 375}));
    eraseButton.layout(button("けす", {2400, 3060, 1095, 375}));
    eraseYes.layout(button("はい", {3600, 3060, 855, 375}, false));
    eraseNo.layout(button("いいえ", {4560, 3060, 855, 375}, false));

    const int left = 240, chooser = 1680, top = 3660, step = 480;
    drillCaption.layout(caption("ドリル", {left, top + 60, 1400, 300}));
    drillChooser.layout({.At = {chooser, top, 3000, 375}, .Font = Gothic(9)});
    exerciseCaption.layout(caption("種類", {left, top + step + 60, 1400, 300}));
    exerciseChooser.layout({.At = {chooser, top + step, 3000, 375}, .Font = Gothic(9)});
    levelCaption.layout(caption("レベル", {left, top + 2 * step + 60, 1400, 300}));
    levelChooser.layout({.At = {chooser, top + 2 * step, 3000, 375}, .Font = Gothic(9)});
    timesCaption.layout(caption("回数", {4920, top + 60, 1200, 300}));
    timesChooser.layout({.At = {6240, top, 1800, 375}, .Font = Gothic(9)});
    untilCaption.layout(caption("期限", {4920, top + step + 60, 1200, 300}));
    untilChooser.layout({.At = {6240, top + step, 1800, 375}, .Font = Gothic(9)});
    whoCaption.layout(caption("対象", {4920, top + 2 * step + 60, 1200, 300}));
    whoChooser.layout({.At = {6240, top + 2 * step, 3120, 375}, .Font = Gothic(9)});
    pupilsList.Opened = [this](int i) { pupilOpened(i); };
    pupilsList.layout(
        {.At = {6240, top + 3 * step, 3120, 2520}, .Font = Gothic(9), .Name = "かだいを出す子"});
    sendButton.layout(button("だす", {left, top + 3 * step + 60, 1095, 375}));
    statusLabel.layout({.At = {240, 7320, 9120, 300},
                        .Font = Gothic(9),
                        .BackColor = Paper,
                        .ForeColor = StatusRed});
    closeButton.layout(button("とじる", {8265, 7800, 1095, 375}));

    newButton.Click = [this] { newClicked(); };
    eraseButton.Click = [this] { eraseClicked(); };
    eraseYes.Click = [this] { eraseConfirmed(); };
    eraseNo.Click = [this] { eraseCancelled(); };
    drillChooser.Click = [this] { drillChosen(); };
    whoChooser.Click = [this] { whoChosen(); };
    sendButton.Click = [this] { sendClicked(); };
    closeButton.Click = [this] { closeClicked(); };
}

void frmWork::Form_Load() {
    today_ = forms::today().text();
    statusLabel.setCaption("");
    drills_.clear();
    drillChooser.clear();
    for (std::string_view w : windows::All) {
        if (windows::shortNameOf(w).empty()) continue;
        drills_.emplace_back(w);
        drillChooser.addItem(windows::menuNameOf(w));
    }
    drillChooser.setListIndex(0);
    untilChooser.clear();
    for (int n = 0; n <= DaysAhead; ++n)
        untilChooser.addItem(learning::monthDay(learning::dayAfter(today_, n)) +
                             (n == 0 ? "（今日）" : ""));
    untilChooser.setListIndex(0);
    whoChooser.clear();
    whoChooser.addItem(WholeClass);
    whoChooser.addItem(ChosenPupils);
    whoChooser.setListIndex(0);
    accounts_.clear();
    checked_.clear();
    pupilsList.clear();
    for (const auto& [account, shown] : pupils_) {
        accounts_.push_back(account);
        checked_.push_back(false);
        pupilsList.addItem("　 " + shown);
    }
    drillChosen();
    AskToErase(false);
    ShowNew(false);
    ShowWork();
}

void frmWork::ShowWork() {
    // The class view beside shows the class's current work too: it reads again.
    if (auto* view = dynamic_cast<frmClass*>(app().form(windows::Class)); view && view->loaded())
        view->Refresh();
    work_ = reader_ ? reader_->work() : std::vector<learning::ClassWork>{};
    workList.clear();
    for (const learning::ClassWork& w : work_)
        workList.addItem(WorkText(w));
    if (work_.empty())
        workList.addItem("まだ かだいは ありません（「あたらしい かだい」で出せます）");
    eraseButton.setEnabled(!work_.empty());
}

void frmWork::ShowNew(bool on) {
    for (Control* c : std::initializer_list<Control*>{
             &drillCaption, &drillChooser, &exerciseCaption, &exerciseChooser, &levelCaption,
             &levelChooser, &timesCaption, &timesChooser, &untilCaption, &untilChooser, &whoCaption,
             &whoChooser, &sendButton})
        c->setVisible(on);
    ShowChoices();
}

void frmWork::ShowChoices() {
    // ふくしゅう's levels are the 九九's 段; the pupils' list when they are to be chosen.
    const bool on = drillChooser.visible();
    const bool levels = on;
    levelCaption.setVisible(levels);
    levelChooser.setVisible(levels);
    pupilsList.setVisible(on && whoChooser.listIndex() == 1);
}

void frmWork::newClicked() {
    AskToErase(false);
    ShowNew(true);
}

void frmWork::drillChosen() {
    const int i = drillChooser.listIndex();
    const std::string window = i >= 0 && size_t(i) < drills_.size() ? drills_[size_t(i)] : "";
    exerciseChooser.clear();
    levelChooser.clear();
    timesChooser.clear();
    // The drill's own options, by their captions; ふくしゅう's sets and the 九九's 段.
    for (const windows::Choice c : {windows::Choice::Exercise, windows::Choice::Level}) {
        ComboBox& chooser = c == windows::Choice::Exercise ? exerciseChooser : levelChooser;
        const auto options = windows::optionsOf(window, c);
        if (options.empty())
            chooser.addItem(NoChoice);
        else
            for (const windows::Option& o : options)
                chooser.addItem(std::string(o.Caption));
    }
    // Sheets, or minutes for a drill counted so.
    const learning::Assignment a{.Window = window};
    if (learning::inMinutes(a))
        for (int m : Minutes)
            timesChooser.addItem(Amount(a, m));
    else
        for (int n = 1; n <= 5; ++n)
            timesChooser.addItem(Amount(a, n));
    exerciseChooser.setListIndex(0);
    levelChooser.setListIndex(0);
    timesChooser.setListIndex(0);
    ShowChoices();
}

void frmWork::whoChosen() {
    ShowChoices();
}

void frmWork::pupilOpened(int index) {
    // A click (or Enter) on a pupil checks it, or takes the check away.
    if (index < 0 || size_t(index) >= checked_.size()) return;
    checked_[size_t(index)] = !checked_[size_t(index)];
    pupilsList.clear();
    for (size_t i = 0; i < pupils_.size(); ++i)
        pupilsList.addItem((checked_[i] ? Check : "　 ") + pupils_[i].second);
    pupilsList.setListIndex(index);
}

learning::Assignment frmWork::chosen() const {
    const int i = drillChooser.listIndex();
    learning::Assignment a;
    a.Window = i >= 0 && size_t(i) < drills_.size() ? drills_[size_t(i)] : "";
    // What is kept is the chosen option's id; "（なし）" is none.
    const auto id = [&](const ComboBox& chooser, windows::Choice c) {
        const auto options = windows::optionsOf(a.Window, c);
        const int k = chooser.listIndex();
        return k >= 0 && size_t(k) < options.size() ? std::string(options[size_t(k)].Id)
                                                    : std::string();
    };
    a.Exercise = id(exerciseChooser, windows::Choice::Exercise);
    a.Level = id(levelChooser, windows::Choice::Level);
    // The 段 are the 九九's: work on the sums or differences keeps to none.
    if (isReview(a.Window) && a.Exercise != "times") a.Level.clear();
    const int times = std::max(0, timesChooser.listIndex());
    a.Times =
        learning::inMinutes(a) ? Minutes[std::min(times, int(std::size(Minutes)) - 1)] : times + 1;
    a.FirstDay = today_;
    a.LastDay = learning::dayAfter(today_, std::max(0, untilChooser.listIndex()));
    return a;
}

void frmWork::sendClicked() {
    if (!reader_) return;
    const learning::Assignment a = chosen();
    std::vector<std::string> accounts;
    if (whoChooser.listIndex() == 1) {
        for (size_t i = 0; i < accounts_.size(); ++i)
            if (checked_[i]) accounts.push_back(accounts_[i]);
        if (accounts.empty()) {
            statusLabel.setCaption("かだいを出す子を 選んでください");
            return;
        }
    }
    std::string why;
    const long long id = reader_->setWork(a, accounts, &why);
    if (id == 0) {
        statusLabel.setCaption(why);
        return;
    }
    ShowNew(false);
    ShowWork();
    statusLabel.setCaption("かだいを出しました");
}

void frmWork::AskToErase(bool asking) {
    eraseYes.setVisible(asking);
    eraseNo.setVisible(asking);
}

void frmWork::eraseClicked() {
    const int i = workList.listIndex();
    if (i < 0 || size_t(i) >= work_.size()) {
        statusLabel.setCaption("消す かだいを 選んでください");
        return;
    }
    AskToErase(true);
    statusLabel.setCaption("「" + WorkText(work_[size_t(i)]) + "」を消しますか？");
}

void frmWork::eraseConfirmed() {
    AskToErase(false);
    const int i = workList.listIndex();
    if (!reader_ || i < 0 || size_t(i) >= work_.size()) return;
    std::string why;
    const bool gone = reader_->takeBackWork(work_[size_t(i)].Of.Id, &why);
    ShowWork();
    statusLabel.setCaption(gone ? "かだいを消しました" : why);
}

void frmWork::eraseCancelled() {
    AskToErase(false);
    statusLabel.setCaption("");
}

void frmWork::closeClicked() {
    Show(windows::Class);
    Unload();
}

} // namespace recordview
