// A short random-input soak over every window the program registers: a fixed seed, so a
// failure replays with the command it prints. The long run is the separate `soak` program.
#include "soak/soak_driver.h"

#include <gtest/gtest.h>

TEST(Soak, EveryWindowKeepsItsInvariantsUnderRandomInput) {
    soak::SoakDriver driver(20261213);
    const soak::Outcome out = driver.run(SOAK_SHORT_EVENTS);
    EXPECT_FALSE(out.failed) << out.failure;
}
