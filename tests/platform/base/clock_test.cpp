/*
 * Checks DosGetDateTime in its two modes: with an override it returns the given fields unchanged,
 * and without one it follows the host's local time. The override is global to the process, so the
 * first test lifts it again before anything else reads the clock.
 */
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(Clock, AnOverrideIsAnsweredExactlyUntilItIsLifted) {
    DATETIME fixed;
    fixed.hours = 23;
    fixed.minutes = 59;
    fixed.seconds = 58;
    fixed.hundredths = 99;
    fixed.day = 29;
    fixed.month = 2;
    fixed.year = 1996;
    fixed.timezone = -60;
    // Weekdays count from Sunday as 0; 29 February 1996 was a Thursday.
    fixed.weekday = 4;
    tollvane::SetClockOverride(fixed);
    DATETIME got;
    ASSERT_EQ(DosGetDateTime(&got), NO_ERROR);
    tollvane::SetClockOverride(std::nullopt);
    EXPECT_EQ(got.hours, 23);
    EXPECT_EQ(got.minutes, 59);
    EXPECT_EQ(got.seconds, 58);
    EXPECT_EQ(got.hundredths, 99);
    EXPECT_EQ(got.day, 29);
    EXPECT_EQ(got.month, 2);
    EXPECT_EQ(got.year, 1996);
    EXPECT_EQ(got.timezone, -60);
    EXPECT_EQ(got.weekday, 4);

    ASSERT_EQ(DosGetDateTime(&got), NO_ERROR);
    EXPECT_NE(got.year, 1996);
}

TEST(Clock, WithoutOverrideItIsTheLocalTime) {
    // Read the host clock around the call; retry if a second boundary falls between.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::time_t before = std::time(nullptr);
        DATETIME got;
        ASSERT_EQ(DosGetDateTime(&got), NO_ERROR);
        std::time_t after = std::time(nullptr);
        // The fields can only be compared with `before` if the call fell within the same second.
        if (before != after) {
            continue;
        }
        std::tm local{};
        ASSERT_NE(localtime_r(&before, &local), nullptr);
        EXPECT_EQ(got.year, local.tm_year + 1900);
        EXPECT_EQ(got.month, local.tm_mon + 1);
        EXPECT_EQ(got.day, local.tm_mday);
        EXPECT_EQ(got.hours, local.tm_hour);
        EXPECT_EQ(got.minutes, local.tm_min);
        EXPECT_EQ(got.seconds, local.tm_sec);
        EXPECT_EQ(got.weekday, local.tm_wday);
        EXPECT_LT(got.hundredths, 100);
        // tm_gmtoff is in seconds east of UTC and timezone in minutes west: 3600 becomes -60.
        EXPECT_EQ(got.timezone, -local.tm_gmtoff / 60);
        return;
    }
    FAIL() << "the clock never stood still for a second";
}

}  // namespace
