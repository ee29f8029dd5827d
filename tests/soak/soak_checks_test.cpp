// The soak's own checks must see a broken score or a cut-off label, or a clean soak proves
// nothing.
#include "forms/onscreen.h"
#include "soak/soak_driver.h"

#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

TEST(SoakChecks, ScoreTextsHoldAWholeNumberInTheirSheetsRange) {
    const struct {
        const char* shown;
        bool fault;
    } cases[] = {
        {"85  てん ", false},
        {"0てん／100てん", false},
        {"81  ／８１てん ", false},
        {"100 てん  ", false},
        {"", false},
        {"９０てん、まんてんだよ！", false},
        {"101  てん ", true},
        {"-3  てん ", true},
        {"82  ／８１てん ", true},
        {"  てん ", true},
        {"1e3てん／100てん", true},
        {"32767 てん ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(!soak::scoreFault(QString::fromUtf8(c.shown)).empty(), c.fault);
    }
}

TEST(SoakChecks, ALabelMustHoldItsText) {
    QLabel label;
    label.setFont(QFont("IPAPGothic", 16));
    label.setWordWrap(true);
    label.resize(40, 24);
    label.setText("12");
    EXPECT_EQ(onscreen::textFault(&label), "");
    label.setText("1234567890123"); // wraps onto lines the box has no room for
    EXPECT_NE(onscreen::textFault(&label), "");
    label.setWordWrap(false); // and unwrapped, runs past the right edge
    EXPECT_NE(onscreen::textFault(&label), "");
    label.adjustSize(); // a label that grows to its text holds it
    EXPECT_EQ(onscreen::textFault(&label), "");
}
