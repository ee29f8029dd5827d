// Windows are found by name: every name the program uses must be registered under that name,
// and a missing one is reported at start-up instead of leaving a button that does nothing.
#include "drills/common/worksheet.h"
#include "drills/review/review_window.h"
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

// What a child sees on a sheet's options is what the catalogue reads back for the stored ids.
TEST(WindowNames, EverySheetShowsItsOptionsAsTheCatalogueNamesThem) {
    Application app{ClockMode::Virtual};
    shell::registerWindows(app);
    const auto captions = [](std::span<const windows::Option> options) {
        std::vector<std::string> out;
        for (const windows::Option& o : options)
            out.emplace_back(o.Caption);
        return out;
    };
    int sheets = 0;
    for (const windows::Window& w : windows::catalogue()) {
        if (w.Short.empty()) continue;
        SCOPED_TRACE(std::string(w.Name));
        app.show(w.Name);
        if (auto* sheet = dynamic_cast<drills::Worksheet*>(app.form(w.Name))) {
            ++sheets;
            EXPECT_EQ(sheet->ExerciseCaptions(), captions(w.Exercises));
            EXPECT_EQ(sheet->LevelCaptions(), captions(w.Levels));
        } else if (auto* review = dynamic_cast<drills::frmReview*>(app.form(w.Name))) {
            EXPECT_EQ((std::vector<std::string>{review->timesOption.caption(),
                                                review->sumsOption.caption(),
                                                review->differencesOption.caption()}),
                      captions(w.Exercises));
        }
        app.form(w.Name)->Unload();
    }
    EXPECT_EQ(sheets, 10);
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
