/*
 * Checks the random number used in new names and the reset of the per-run state.
 */
#include "app/run_state.h"

#include <gtest/gtest.h>

namespace {

TEST(NewNameRandomTest, StaysWithinFiveDigits) {
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = NewNameRandom();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 99999);
    }
}

TEST(ResetRunStateTest, KeepsTheRunModeAndStartsTheCounters) {
    RunState run;
    run.runMode = "DEBUG";
    run.inputPath = "/in/x.nef";
    run.outputFormat = "bmp";
    run.keepBitDepth = true;
    run.nameCounter = 7;
    // The reset clears every per-run input except runMode, and restarts nameCounter at 1 rather
    // than 0.
    ResetRunState(run);
    EXPECT_EQ(run.runMode, "DEBUG");
    EXPECT_EQ(run.inputPath, "");
    EXPECT_EQ(run.outputFormat, "");
    EXPECT_FALSE(run.keepBitDepth);
    EXPECT_EQ(run.nameCounter, 1);
    EXPECT_TRUE(run.programFolder.ends_with('/'));
}

}  // namespace
