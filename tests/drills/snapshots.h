// Pictures of windows for a person to look at, written into the folder SANSU_SNAPSHOT_DIR
// names (the test program points it at a temporary folder when it is unset, so every run
// proves each window renders):
//   SANSU_SNAPSHOT_DIR=/tmp/shots workbook_tests --gtest_filter='*Snapshots*'
// Each picture is also judged as a person would judge it: it is not blank, every control's
// text shows whole in its box and no control runs off the window (forms/onscreen.h).
#pragma once

#include "forms/onscreen.h"
#include "platform/forms/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace drilltest {

// A fixture that also saves pictures: Snapshots<DrillFixture>, Snapshots<HundredFixture> …
template <class Fixture> class Snapshots : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        const char* dir = std::getenv("SANSU_SNAPSHOT_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "SANSU_SNAPSHOT_DIR is not set";
        dir_ = dir;
        QDir().mkpath(QString::fromStdString(dir_));
    }
    // The window as it stands, as WINDOW-STAGE.png, and what it must show. Pending layout
    // (charts lay themselves out at the next turn of the event loop, as on screen) is done
    // first.
    void save(forms::Form& w, const std::string& stage) {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        const std::string picture = w.name() + "-" + stage;
        const std::string path = dir_ + "/" + picture + ".png";
        ASSERT_TRUE(w.saveImage(path)) << path;
        EXPECT_FALSE(onscreen::blank(QImage(QString::fromStdString(path))))
            << picture << ": the picture has a single colour";
        for (const std::string& fault : onscreen::windowFaults(w.window()))
            ADD_FAILURE() << picture << ": " << fault;
    }
    std::string dir_;
};

} // namespace drilltest
