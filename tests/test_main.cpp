#include "platform/forms/application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    forms::startToolkit(); // offscreen unless QT_QPA_PLATFORM says otherwise
    // Files made for the user (a PDF when no printer answers, a CSV) land here, not in the
    // documents folder of whoever runs the tests.
    QTemporaryDir documents;
    qputenv("SANSU_DOCUMENTS_DIR", documents.path().toUtf8());
    // The snapshot tests always run, so every test run proves each window renders: into the
    // folder SANSU_SNAPSHOT_DIR names, for a person to look at, or else into a temporary one.
    QTemporaryDir pictures;
    const char* dir = std::getenv("SANSU_SNAPSHOT_DIR");
    if ((!dir || !*dir) && pictures.isValid())
        setenv("SANSU_SNAPSHOT_DIR", pictures.path().toLocal8Bit().constData(), 1);
    return RUN_ALL_TESTS();
}
