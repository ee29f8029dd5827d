#include "platform/forms/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    forms::startToolkit(); // offscreen unless QT_QPA_PLATFORM says otherwise
    return RUN_ALL_TESTS();
}
