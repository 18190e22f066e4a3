/*
 * Converts between unix seconds and calendar dates with integer arithmetic, and reads and writes
 * the clock that the rest of the program sees. Parse() turns a text into a moment and an offset,
 * SetFixed() keeps that pair in gFixed with the steady time it was set, and Now() adds the time
 * run since. At() builds the calendar fields for a moment at a given offset. The system's time
 * zone comes in through the C library, in SystemLocal() and for texts without an offset.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/platform/log.h"

namespace eng {

namespace {

struct Fixed {
    bool on = false;
    ClockSetting setting;
    // Steady rather than system time, so a change to the machine's clock does not move the fixed
    // one.
    std::chrono::steady_clock::time_point since;
};
Fixed gFixed;  // set from the command line; survives scene rebuilds on purpose

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. The adjustment for negative years makes the division
    // round down, so yoe stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 29 February gives 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. For 1970-01-01, era is 4, yoe 369, doy
    // 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// Plain division rounds towards zero. Here -1 over 86400 gives -1, so the second before 1970 falls
// on 31 December 1969 at 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A tiny cursor over the text.
struct Reader {
    std::string_view s;
    std::size_t i = 0;
    // Reads exactly n digits. On failure the cursor stays where it was, but `out` may already be
    // overwritten.
    bool Digits(int n, int& out) {
        if (i + n > s.size()) return false;
        out = 0;
        for (int k = 0; k < n; ++k) {
            char c = s[i + k];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        i += n;
        return true;
    }
    bool Eat(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == s.size(); }
    char Peek() const { return i < s.size() ? s[i] : '\0'; }
};

}  // namespace

bool Clock::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int Clock::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int Clock::Weekday(int year, int month, int day) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The remainder lies in -6..6, and adding 11 (4 for Thursday plus 7) keeps it positive: day -1
    // gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
}

LocalDateTime Clock::At(std::int64_t unixSeconds, int utcOffsetSeconds) {
    LocalDateTime t;
    t.unixSeconds = unixSeconds;
    t.utcOffsetSeconds = utcOffsetSeconds;
    std::int64_t local = unixSeconds + utcOffsetSeconds;
    std::int64_t days = FloorDiv(local, 86400);
    std::int64_t secs = local - days * 86400;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);
    return t;
}

LocalDateTime Clock::Now() {
    if (gFixed.on) {
        auto ran = std::chrono::steady_clock::now() - gFixed.since;
        auto secs = std::chrono::duration_cast<std::chrono::seconds>(ran).count();
        return At(gFixed.setting.unixSeconds + secs, gFixed.setting.utcOffsetSeconds);
    }
    return SystemLocal(std::time(nullptr));
}

LocalDateTime Clock::SystemLocal(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the C library cannot convert the moment, it is shown in UTC.
    if (!localtime_r(&t, &tm)) return At(unixSeconds, 0);
    return At(unixSeconds, static_cast<int>(tm.tm_gmtoff));
}

std::optional<ClockSetting> Clock::Parse(std::string_view text) {
    Reader r{text};
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!r.Digits(4, year) || !r.Eat('-') || !r.Digits(2, month) || !r.Eat('-') || !r.Digits(2, day))
        return std::nullopt;
    // Checked before the day count, which would accept any numbers: 2026-02-29 is refused because
    // that February has 28 days.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (!r.AtEnd()) {
        if (!(r.Eat('T') || r.Eat('t') || r.Eat(' '))) return std::nullopt;
        if (!r.Digits(2, hour) || !r.Eat(':') || !r.Digits(2, minute)) return std::nullopt;
        if (r.Eat(':')) {
            if (!r.Digits(2, second)) return std::nullopt;
            // A fraction needs at least one digit; its value is read over and dropped.
            if (r.Eat('.')) {
                int digit;
                if (!r.Digits(1, digit)) return std::nullopt;
                while (r.Digits(1, digit)) {
                }
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    // The written time counted as if it were UTC; the offset is taken off at the end.
    std::int64_t local = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                         hour * 3600 + minute * 60 + second;
    ClockSetting out;
    if (r.AtEnd()) {
        // A local time of this machine's zone: let the C library find its offset then.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // Negative leaves it to mktime to decide whether daylight saving applied at that date.
        tm.tm_isdst = -1;
        std::time_t t = std::mktime(&tm);
        if (t == static_cast<std::time_t>(-1)) return std::nullopt;
        out.unixSeconds = t;
        out.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
        return out;
    }
    int offset = 0;
    if (r.Eat('Z') || r.Eat('z')) {
        offset = 0;
    } else {
        char sign = r.Peek();
        if (sign != '+' && sign != '-') return std::nullopt;
        r.Eat(sign);
        int oh, om = 0;
        if (!r.Digits(2, oh)) return std::nullopt;
        if (r.Eat(':')) {
            if (!r.Digits(2, om)) return std::nullopt;
        } else if (!r.AtEnd()) {
            if (!r.Digits(2, om)) return std::nullopt;
        }
        // Offsets reach 18 hours either way: +18:00 passes, +18:30 (1110 minutes against 1080)
        // does not.
        if (oh > 18 || om > 59 || oh * 60 + om > 18 * 60) return std::nullopt;
        offset = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
    }
    if (!r.AtEnd()) return std::nullopt;
    // East of UTC is ahead, so the offset is subtracted: 10:00:00+07:00 is 03:00:00Z.
    out.unixSeconds = local - offset;
    out.utcOffsetSeconds = offset;
    return out;
}

bool Clock::SetFixed(std::string_view text) {
    auto setting = Parse(text);
    if (!setting) {
        Log::Warn("clock: \"" + std::string(text) +
                  "\" is not a time like 2026-12-23T10:00:00+07:00; the clock is unchanged");
        return false;
    }
    SetFixed(*setting);
    return true;
}

void Clock::SetFixed(const ClockSetting& setting) {
    gFixed.on = true;
    gFixed.setting = setting;
    gFixed.since = std::chrono::steady_clock::now();
}

void Clock::UseRealClock() { gFixed.on = false; }
bool Clock::isFixed() { return gFixed.on; }

}  // namespace eng
