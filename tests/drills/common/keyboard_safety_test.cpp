// No single key loses a child's work. On every sheet a start (clicked with the mouse, as a
// child does) puts the keyboard in the first answer box; after that Space, Enter, Tab then
// Space and Tab then Enter, pressed again and again, keep the typed answer, the sheet and the
// window, and the focus never rests on a button that draws anew, ends or closes. On the clock
// the focus that "さいてん" hands on as it hides waits on "つぎへ", never on "おわり".
#include "drills/applied/word_grid.h"
#include "drills/clock/clock.h"
#include "drills/hundred/sum_grid.h"
#include "drills/hundred/times_grid.h"
#include "drills/multiplication/doubling.h"
#include "drills/multiplication/figure_drill.h"
#include "drills/multiplication/times_table.h"
#include "drills/written/addition.h"
#include "drills/written/elevator.h"
#include "drills/written/subtraction.h"
#include "platform/forms/application.h"
#include "shell/mouse.h"
#include "shell/window_registry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace {

using forms::CommandButton;
using forms::Form;
using forms::TextBox;

// Captions of the buttons the keyboard must never reach.
const QStringList DrawAnewEndOrClose = {"スタート", "かいし", "つぎの　　ページ", "やめる",
                                        "おわり"};

void press(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const QString text = key == Qt::Key_Space ? " " : key == Qt::Key_Return ? "\r" : "";
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                            &up);
    QApplication::processEvents();
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &down);
    }
}

void clickWithMouse(CommandButton& button) {
    QWidget* w = button.widget();
    shell_test::clickAt(w->window(), shell_test::centreOf(w));
    QApplication::processEvents();
}

// What the child sees of the sheet: every caption of the window, in order.
std::vector<std::string> everyCaption(const Form& f) {
    std::vector<std::string> out;
    for (const QLabel* l : f.window()->findChildren<QLabel*>())
        out.push_back(l->text().toStdString());
    return out;
}

std::string focusedButtonCaption() {
    auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget());
    return b ? b->text().toStdString() : std::string();
}

class KeyboardSafety : public testing::Test {
protected:
    KeyboardSafety() {
        shell::registerWindows(app);
        app.show("Form1");
    }
    Form& open(const char* name) {
        app.show(name);
        Form& f = *app.form(name);
        f.window()->show();
        QApplication::setActiveWindow(f.window());
        return f;
    }
    forms::Application app{forms::ClockMode::Virtual};
};

template <class W> W& as(Form& f) {
    return static_cast<W&>(f);
}

struct Sheet {
    const char* Name;
    const char* Case;
    std::function<void(Form&)> Prepare;         // options chosen before the start
    std::function<CommandButton&(Form&)> Start; // the button that draws the sheet
    std::function<TextBox&(Form&)> FirstBox;
};

template <class W> CommandButton& startButton(Form& f) {
    return as<W>(f).Command1;
}
template <class W> TextBox& firstOfText1(Form& f) {
    return as<W>(f).Text1[0];
}
void nothing(Form&) {}

const Sheet Sheets[] = {
    {"Form3", "times table", nothing, startButton<drills::Form3>, firstOfText1<drills::Form3>},
    {"Form3", "next page", nothing,
     [](Form& f) -> CommandButton& { return as<drills::Form3>(f).Command4; },
     firstOfText1<drills::Form3>},
    {"Form4", "addition", nothing, startButton<drills::DrillWindow>, firstOfText1<drills::Form4>},
    {"Form5", "subtraction", nothing, startButton<drills::DrillWindow>,
     firstOfText1<drills::Form5>},
    {"Form6", "elevator", nothing, startButton<drills::DrillWindow>, firstOfText1<drills::Form6>},
    {"Form7", "hundred cells", nothing, startButton<drills::DrillWindow>,
     firstOfText1<drills::Form7>},
    {"Form8", "staircase", nothing, startButton<drills::DrillWindow>,
     [](Form& f) -> TextBox& { return as<drills::Form8>(f).Text1[9]; }},
    {"Form8", "times grid", [](Form& f) { as<drills::Form8>(f).Option2.click(); },
     startButton<drills::DrillWindow>, firstOfText1<drills::Form8>},
    {"Form10", "word grid", nothing, startButton<drills::DrillWindow>,
     firstOfText1<drills::Form10>},
    {"Form11", "doubling", nothing, startButton<drills::DrillWindow>, firstOfText1<drills::Form11>},
};

TEST_F(KeyboardSafety, NoKeyAfterAStartDrawsAnewOrClosesTheSheet) {
    for (const Sheet& s : Sheets) {
        SCOPED_TRACE(std::string(s.Name) + " " + s.Case);
        Form& f = open(s.Name);
        s.Prepare(f);
        QApplication::processEvents();
        clickWithMouse(s.Start(f));
        TextBox& first = s.FirstBox(f);
        ASSERT_EQ(QApplication::focusWidget(), first.widget()) << "a start types into box one";
        type(first.widget(), "7");
        const std::vector<std::string> sheet = everyCaption(f);

        using Keys = std::vector<Qt::Key>;
        for (const Keys& keys :
             {Keys{Qt::Key_Space}, Keys{Qt::Key_Return}, Keys{Qt::Key_Tab, Qt::Key_Space},
              Keys{Qt::Key_Tab, Qt::Key_Return}})
            for (int again = 0; again < 4; ++again)
                for (Qt::Key key : keys) {
                    press(key);
                    ASSERT_TRUE(f.loaded());
                    EXPECT_FALSE(DrawAnewEndOrClose.contains(focusedButtonCaption().c_str()))
                        << focusedButtonCaption();
                }
        // Spaces typed into the box are harmless: the answer still reads 7.
        std::string answer = first.text();
        std::erase(answer, ' ');
        EXPECT_EQ(answer, "7");
        EXPECT_EQ(everyCaption(f), sheet) << "nothing was drawn anew";
        f.Unload();
    }
}

TEST_F(KeyboardSafety, TheFigureDrillsStartLeavesTheKeyboardOnNoButtonThatEndsTheSet) {
    auto& w = as<drills::Form2>(open("Form2"));
    clickWithMouse(w.Command1);
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) {
        if (QApplication::focusWidget() == nullptr) w.window()->setFocus();
        press(key);
        EXPECT_FALSE(DrawAnewEndOrClose.contains(focusedButtonCaption().c_str()));
    }
    EXPECT_TRUE(w.loaded());
}

TEST_F(KeyboardSafety, AfterGradingOnTheClockSpaceAsksTheNextQuestionAndNeverEndsTheSeries) {
    auto& w = as<drills::Form9>(open("Form9"));
    w.Option6.click(); // 短い針: a series of hour questions
    QApplication::processEvents();
    clickWithMouse(w.Command1);
    ASSERT_EQ(QApplication::focusWidget(), w.Text1.widget());
    type(w.Text1.widget(), QString::number(w.HourAnswer));
    w.Command3.setFocus(); // as a real click on さいてん gives it the focus; then it hides
    clickWithMouse(w.Command3);
    ASSERT_EQ(w.Score, 10);
    EXPECT_EQ(QApplication::focusWidget(), w.Command6.widget()) << "つぎへ, not おわり";

    for (int k = 0; k < 3; ++k) {
        press(Qt::Key_Space);
        ASSERT_TRUE(w.loaded());
        EXPECT_NE(focusedButtonCaption(), "おわり");
    }
    // The first Space asked the next question; the child is typing its answer.
    EXPECT_EQ(w.Score, 10);
    EXPECT_TRUE(w.Command3.visible());
    EXPECT_EQ(QApplication::focusWidget(), w.Text1.widget());
}

TEST_F(KeyboardSafety, TheStaircaseWalksOnlyItsTotalsDownThenAlongThenBackToTheTop) {
    auto& w = as<drills::Form8>(open("Form8"));
    clickWithMouse(w.Command1);
    std::vector<QWidget*> walk;
    for (int k = 0; k < 19; ++k) {
        walk.push_back(QApplication::focusWidget());
        if (k < 18) press(k % 2 == 0 ? Qt::Key_Return : Qt::Key_Tab);
    }
    std::vector<QWidget*> totals;
    for (int r = 0; r < 9; ++r)
        totals.push_back(w.Cell(r, 9).widget());
    for (int c = 0; c < 9; ++c)
        totals.push_back(w.Cell(9, c).widget());
    totals.push_back(w.Cell(0, 9).widget());
    EXPECT_EQ(walk, totals);
    // Shift+Tab goes back from the top total to the last of the bottom row.
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &back);
    EXPECT_EQ(QApplication::focusWidget(), w.Cell(9, 8).widget());
    // A box of the staircase itself leads back into the totals.
    w.Cell(5, 6).setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.Cell(0, 9).widget());

    // The times grid walks every box of its nine by nine again.
    w.Option2.click();
    QApplication::processEvents();
    clickWithMouse(w.Command1);
    EXPECT_EQ(QApplication::focusWidget(), w.Cell(0, 0).widget());
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.Cell(0, 1).widget());
}

} // namespace
