#include "platform/forms/application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    forms::startToolkit(); // offscreen unless QT_QPA_PLATFORM says otherwise
    // Files made for the user (a PDF when no printer answers, a CSV) land here, not in the
    // documents folder of whoever runs the tests.
    QTemporaryDir documents;
    qputenv("SANSU_DOCUMENTS_DIR", documents.path().toUtf8());
    return RUN_ALL_TESTS();
}
