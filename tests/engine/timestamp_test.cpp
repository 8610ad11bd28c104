/*
 * Tests ApplyFileTimestamp, which sets an output file's modification time according to the
 * timestamp setting, and the local date numbers that the custom setting is given in. The fixture
 * writes an input and an output whose modification times are 100,000,000 seconds apart. Each
 * result therefore shows whether the output kept its own time, took the input's, or got a custom
 * one.
 */
#include "engine/timestamp.h"

#include <gtest/gtest.h>

#include "app/setting_codes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

namespace {

class TimestampTest : public testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(input, "raw");
        WriteBytes(output, "bmp");
        SetModificationTime(input, 1'500'000'000);
        SetModificationTime(output, 1'600'000'000);
    }
    TempFolder temp;
    const std::string input = temp / "in.nef";
    const std::string output = temp / "out.bmp";
    ConversionSettings settings;
};

TEST_F(TimestampTest, CurrentLeavesTheSaveTime) {
    settings.advanced.fileTimestamp = kTimestampCurrent;
    ApplyFileTimestamp(settings, input, output);
    EXPECT_EQ(ModificationTime(output), 1'600'000'000);
    // A setting code past the custom one leaves the time alone, as the current setting does.
    settings.advanced.fileTimestamp = kTimestampCustom + 5;
    ApplyFileTimestamp(settings, input, output);
    EXPECT_EQ(ModificationTime(output), 1'600'000'000);
}

TEST_F(TimestampTest, OriginalCopiesTheInputTime) {
    settings.advanced.fileTimestamp = kTimestampOriginal;
    ApplyFileTimestamp(settings, input, output);
    EXPECT_EQ(ModificationTime(output), 1'500'000'000);
}

TEST_F(TimestampTest, OriginalOfAnUnreadableInputGivesTheEpochInLocalTime) {
    settings.advanced.fileTimestamp = kTimestampOriginal;
    ApplyFileTimestamp(settings, temp / "missing.nef", output);
    EXPECT_EQ(ModificationTime(output), TimeFromDateNumber(0));
}

TEST_F(TimestampTest, CustomSetsTheLocalDateNumber) {
    settings.advanced.fileTimestamp = kTimestampCustom;
    settings.advanced.customTimestamp = DateNumberFromTime(1'234'567'890);
    ApplyFileTimestamp(settings, input, output);
    EXPECT_EQ(ModificationTime(output), 1'234'567'890);
    // No expectation follows: the call on a missing output only has to return.
    ApplyFileTimestamp(settings, input, temp / "missing.bmp");
}

TEST(DateNumberTest, RoundTripsThroughLocalTime) {
    // Zero, 200 days and 1,700,000,000 seconds each come back unchanged after conversion to a date
    // number and back.
    for (time_t t : {time_t{0}, time_t{86'400 * 200}, time_t{1'700'000'000}}) {
        EXPECT_EQ(TimeFromDateNumber(DateNumberFromTime(t)), t);
    }
}

}  // namespace
