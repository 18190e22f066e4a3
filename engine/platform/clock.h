// Clock: the local date and time and the UTC offset, as the player's device has them.
//
// By default it is the real local clock (time zone and daylight saving from the system).
// `--clock 2026-12-23T10:00:00+07:00` fixes it instead: that local time at that offset, which
// then runs on with real time while the offset stays.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace eng {

struct LocalDateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;            // 0 = Sunday .. 6 = Saturday
    int utcOffsetSeconds = 0;   // east of UTC positive: +07:00 is 25200
    std::int64_t unixSeconds = 0;  // the same moment as seconds since 1970-01-01T00:00:00Z
};

// A parsed --clock text: the moment and the offset it was written in.
struct ClockSetting {
    std::int64_t unixSeconds = 0;
    int utcOffsetSeconds = 0;
};

class Clock {
public:
    // The present local date and time.
    static LocalDateTime Now();
    // The offset from UTC at the present moment, daylight saving included.
    static int UtcOffsetSeconds() { return Now().utcOffsetSeconds; }
    static double UtcOffsetHours() { return UtcOffsetSeconds() / 3600.0; }

    // Fixes the clock to a --clock text; the time then runs on from there. A text that is not
    // a valid time gets a log line and leaves the clock as it was (returns false).
    static bool SetFixed(std::string_view text);
    static void SetFixed(const ClockSetting& setting);
    // Back to the real local clock.
    static void UseRealClock();
    static bool isFixed();

    // Accepts "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by "Z", "+HH:MM", "+HHMM" or "+HH" (or
    // "-"); a space may stand for the "T"; a bare date means midnight. Without an offset the
    // text is a local time of the system's time zone.
    static std::optional<ClockSetting> Parse(std::string_view text);

    // The date and time of a moment seen at an offset.
    static LocalDateTime At(std::int64_t unixSeconds, int utcOffsetSeconds);
    // The date and time of a moment in the system's time zone (its offset then, daylight
    // saving included); what Now() gives on the real clock.
    static LocalDateTime SystemLocal(std::int64_t unixSeconds);

    // Calendar helpers (proleptic Gregorian).
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);     // month 1..12; 0 for another month
    static int Weekday(int year, int month, int day);  // 0 = Sunday
};

}  // namespace eng
