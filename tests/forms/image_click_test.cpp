// A picture's clicks as the mouse gives them: a double click on a picture is one Click, so a
// handler that runs long (the menu's animation) does not run twice for it.
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <map>

#include <gtest/gtest.h>

using namespace forms;

namespace {

class Picture final : public Form {
public:
    Image Sky{this};
    int Clicks = 0;
    explicit Picture(Application& app) : Form(app, "Picture") {
        window({.Caption = "え", .ClientWidth = 3000, .ClientHeight = 2000});
        Sky.layout({.Picture = "sky", .At = {0, 0, 3000, 2000}});
        Sky.Click = [this] { ++Clicks; };
    }
};

// The events a widget gets from the mouse, in order.
const std::map<char, QEvent::Type> Mouse{{'p', QEvent::MouseButtonPress},
                                         {'r', QEvent::MouseButtonRelease},
                                         {'d', QEvent::MouseButtonDblClick}};

struct Gesture {
    const char* name;
    const char* events; // p press, r release, d double click
    int clicks;
};

class ShellPictureClickTest : public testing::TestWithParam<Gesture> {};

TEST_P(ShellPictureClickTest, RaisesOneClickPerClickOrDoubleClick) {
    Application app{ClockMode::Virtual};
    app.registerForm<Picture>("Picture");
    app.show("Picture");
    auto& f = app.get<Picture>("Picture");
    QWidget* sky = f.Sky.widget();
    const QPointF at(20, 20);
    for (const char* e = GetParam().events; *e; ++e) {
        const QEvent::Type type = Mouse.at(*e);
        QMouseEvent event(type, at, sky->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(sky, &event);
    }
    EXPECT_EQ(f.Clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Runtime, ShellPictureClickTest,
                         testing::Values(Gesture{"click", "pr", 1},
                                         Gesture{"double_click", "prdr", 1},
                                         Gesture{"two_clicks", "prpr", 2}),
                         [](const testing::TestParamInfo<Gesture>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
