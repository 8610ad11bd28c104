/*
 * Checks the parts of the update check that need no network. UpdateOutcomeOf reads the short reply
 * as a version number and compares it with the program's own. UpdateIntervalDays turns a range
 * setting into a number of days, and UpdateCheckDue decides from two second counts whether a check
 * is due.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

#include "app/setting_codes.h"

namespace {

TEST(UpdateOutcomeTest, ComparesTheVersionNumberWithTheProgramsOwn) {
    EXPECT_EQ(UpdateOutcomeOf("281"), UpdateOutcome::NewVersion);
    EXPECT_EQ(UpdateOutcomeOf("300"), UpdateOutcome::NewVersion);
    EXPECT_EQ(UpdateOutcomeOf("280"), UpdateOutcome::NoUpdate);
    EXPECT_EQ(UpdateOutcomeOf("28"), UpdateOutcome::NoUpdate);
    EXPECT_EQ(UpdateOutcomeOf("27a"), UpdateOutcome::NoUpdate);
    EXPECT_EQ(UpdateOutcomeOf(""), UpdateOutcome::ConnectionProblem);
    // An empty reply, the start of an HTML page and "000" count as a connection problem, while
    // "28" and "27a" only mean no update.
    EXPECT_EQ(UpdateOutcomeOf("<ht"), UpdateOutcome::ConnectionProblem);
    EXPECT_EQ(UpdateOutcomeOf("000"), UpdateOutcome::ConnectionProblem);
}

struct IntervalCase {
    int32_t range;
    int days;  // 0: never
};

class UpdateIntervalTest : public testing::TestWithParam<IntervalCase> {};

TEST_P(UpdateIntervalTest, IsDueOnlyAfterTheWholeInterval) {
    const auto [range, days] = GetParam();
    constexpr int32_t kLast = 1'700'000'000;
    // For 180 days the interval is 15,552,000 seconds, and kLast + interval + 1 is 1,715,552,001,
    // still within int32_t.
    const int32_t interval = days * 86'400;
    EXPECT_FALSE(UpdateCheckDue(range, kLast, kLast));
    EXPECT_EQ(UpdateCheckDue(range, kLast, kLast + interval), false);
    // A check is due only strictly after the interval; a gap exactly equal to it is not enough.
    EXPECT_EQ(UpdateCheckDue(range, kLast, kLast + interval + 1), days != 0);
    EXPECT_EQ(UpdateIntervalDays(range).value_or(0), days);
}

INSTANTIATE_TEST_SUITE_P(Ranges, UpdateIntervalTest,
                         testing::Values(IntervalCase{kUpdateEveryDay, 1}, IntervalCase{kUpdateEveryWeek, 7},
                                         IntervalCase{kUpdateEveryMonth, 30},
                                         IntervalCase{kUpdateEvery3Months, 90},
                                         IntervalCase{kUpdateEvery6Months, 180},
                                         IntervalCase{kUpdateNever, 0}, IntervalCase{6, 30},
                                         IntervalCase{-1, 30}));

TEST(UpdateIntervalTest, NeverAsksWithRangeFiveHoweverOldTheDate) {
    EXPECT_FALSE(UpdateCheckDue(kUpdateNever, INT32_MIN, INT32_MAX));
}

TEST(UpdateIntervalTest, DatesNearTheEndOfTheRangeDoNotOverflow) {
    EXPECT_FALSE(UpdateCheckDue(kUpdateEvery6Months, INT32_MAX - 10, INT32_MAX));
    // INT32_MIN to 0 spans 2^31 seconds, one more than int32_t holds, and must still count as due.
    EXPECT_TRUE(UpdateCheckDue(kUpdateEveryDay, INT32_MIN, 0));
}

}  // namespace
