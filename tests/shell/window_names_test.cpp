// Windows are found by name: every name the program uses must be registered under that name,
// and a missing one is reported at start-up instead of leaving a button that does nothing.
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "shell/menu.h"
#include "shell/window_registry.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

TEST(WindowNames, EveryWindowTheProgramNamesIsRegistered) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    EXPECT_EQ(shell::unregisteredWindows(app), std::vector<std::string>{});
    // Each registered window is built under the name it was registered with.
    for (std::string_view name : windows::All) {
        if (!app.hasForm(name)) continue;
        EXPECT_EQ(app.form(name)->name(), name);
    }
}

TEST(WindowNames, AMisspeltOrMismatchedNameIsCaught) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    app.registerForm<shell::Form1>("From1"); // a slip of the fingers
    EXPECT_EQ(app.unregistered({"Form1", "From4", "Form12"}), std::vector<std::string>{"From4"});
    EXPECT_THROW(app.form("From1"), std::logic_error); // builds a window named Form1

    Application bare{ClockMode::Virtual};
    bare.registerForm<shell::Form1>(std::string(windows::Menu));
    const auto missing = shell::unregisteredWindows(bare);
    EXPECT_NE(std::find(missing.begin(), missing.end(), "frmSplash"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Form4"), missing.end());
}

TEST(WindowNames, AskingForAnUnknownWindowNeverDereferencesNothing) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    EXPECT_EQ(app.form("Form99"), nullptr);
    EXPECT_THROW(app.get<shell::Form1>("Form99"), std::logic_error);
    app.show("Form99"); // nothing to show, nothing happens
    EXPECT_TRUE(app.loadedForms().empty());
}

} // namespace
