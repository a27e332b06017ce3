/*
 * Answers DosGetDateTime with a fixed date and time while one is set, otherwise with the system
 * clock in local time; a mutex guards the setting.
 */
#include "platform/base/clock.h"

#include <ctime>
#include <mutex>

namespace tollvane {

namespace {

std::mutex clockMutex;
std::optional<DATETIME> clockOverride;

}  // namespace

void SetClockOverride(std::optional<DATETIME> fixed) {
    std::lock_guard<std::mutex> lock(clockMutex);
    clockOverride = fixed;
}

}  // namespace tollvane

APIRET DosGetDateTime(DATETIME* dateTime) {
    if (dateTime == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    {
        // Held through the copy, so that a concurrent SetClockOverride cannot change the value
        // halfway.
        std::lock_guard<std::mutex> lock(tollvane::clockMutex);
        if (tollvane::clockOverride) {
            *dateTime = *tollvane::clockOverride;
            return NO_ERROR;
        }
    }
    timespec now{};
    std::tm local{};
    // One reading gives both the seconds and their hundredths, so they match; on failure
    // `dateTime` stays untouched.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    dateTime->hours = static_cast<UCHAR>(local.tm_hour);
    dateTime->minutes = static_cast<UCHAR>(local.tm_min);
    dateTime->seconds = static_cast<UCHAR>(local.tm_sec);
    // Cut off, not rounded, so at most 99: 987,654,321 ns gives 98.
    dateTime->hundredths = static_cast<UCHAR>(now.tv_nsec / 10'000'000);
    dateTime->day = static_cast<UCHAR>(local.tm_mday);
    // tm_mon counts from 0 and tm_year from 1900: 0 and 124 give month 1 of 2024.
    dateTime->month = static_cast<UCHAR>(local.tm_mon + 1);
    dateTime->year = static_cast<USHORT>(local.tm_year + 1900);
    // Minutes that UTC is ahead of local time: negative east of Greenwich.
    dateTime->timezone = static_cast<SHORT>(-local.tm_gmtoff / 60);
    dateTime->weekday = static_cast<UCHAR>(local.tm_wday);
    return NO_ERROR;
}
