#pragma once
// Calendar arithmetic for the daily gift and the daily leaderboard: a day is a calendar date in
// a time zone given as a whole number of minutes east of UTC.
#include <cstdint>
#include <optional>
#include <string>

namespace rb {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(int64_t days);

// "yyyy-MM-dd"; nothing for any other text or an impossible date (2025-02-30).
std::optional<CivilDate> ParseDate(const std::string& text);
std::string FormatDate(const CivilDate& date);

// The local date of a moment (seconds since the epoch) in a zone `offsetMinutes` east of UTC.
CivilDate LocalDate(int64_t unixSeconds, int offsetMinutes);

// The half-open span [first, end) of seconds since the epoch that a local date covers.
struct DaySpan {
  int64_t first = 0;
  int64_t end = 0;
};
DaySpan SpanOfDay(const CivilDate& date, int offsetMinutes);

// A time-zone offset sent as hours ("7", "5.5", "-3.5", "5.75"): whole minutes within
// UTC-12:00..UTC+14:00; nothing for anything else.
std::optional<int> ParseOffsetHours(const std::string& text);

}  // namespace rb
