// Enter and Tab take a child from answer box to answer box in reading order and wrap from the
// last to the first, so the keyboard never lands on "スタート", where a stray Space would draw a
// new sheet over every answer typed.
#include "drills/drill_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace drilltest;

namespace {

void press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &down);
    }
}

class AnswerKeys : public DrillFixture {};

TEST_F(AnswerKeys, EnterAndTabWalkEveryBoxAndWrapKeepingTheAnswers) {
    struct Sheet {
        const char* Name;
        forms::ControlArray<forms::TextBox>* Boxes;
        forms::CommandButton* Start;
    };
    auto& add = open<drills::Form4>("Form4");
    auto& elevator = open<drills::Form6>("Form6");
    const Sheet sheets[] = {{"Form4", &add.Text1, &add.Command1},
                            {"Form6", &elevator.Text1, &elevator.Command1}};
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.Name);
        s.Start->click();
        QApplication::setActiveWindow(s.Start->widget()->window());
        const int n = int(s.Boxes->size());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            (*s.Boxes)[0].setFocus();
            for (int k = 0; k < n; ++k) {
                QWidget* box = (*s.Boxes)[k].widget();
                ASSERT_TRUE(box->hasFocus()) << "box " << k;
                if (key == Qt::Key_Return) type(box, QString::number(10 + k));
                press(box, key);
                EXPECT_FALSE(s.Start->widget()->hasFocus());
            }
            EXPECT_TRUE((*s.Boxes)[0].widget()->hasFocus()) << "the last box wraps to the first";
        }
        for (int k = 0; k < n; ++k)
            EXPECT_EQ((*s.Boxes)[k].text(), std::to_string(10 + k));
        // Shift+Tab goes back, from the first to the last.
        press((*s.Boxes)[0].widget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE((*s.Boxes)[n - 1].widget()->hasFocus());
    }
}

} // namespace
