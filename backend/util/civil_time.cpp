/*
 * Turns dates into day numbers and back by counting in 400-year eras of 146097 days, with years
 * that start in March so that the leap day comes last. Local dates and day spans build on this by
 * shifting seconds by the zone's offset.
 */
#include "util/civil_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rb {

// Howard Hinnant's days_from_civil / civil_from_days.
int64_t DaysFromCivil(const CivilDate& date) {
  int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted to round down: year -1 gives
  // era -1 and year 399 of it.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = (date.month + 9) % 12;
  // Days before the month, counted from March: 0, 31, 61 and so on. For 2000-03-01 this is 0, the
  // era is 5, and the result is 5 * 146097 - 719468 = 11017.
  const int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, the final term
  // keeps the result at 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  return out;
}

std::optional<CivilDate> ParseDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // std::atoi would accept signs and spaces, so digits are checked first.
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  CivilDate date{std::atoi(text.substr(0, 4).c_str()), std::atoi(text.substr(5, 2).c_str()),
                 std::atoi(text.substr(8, 2).c_str())};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  // An impossible day (30 February) does not survive the round trip.
  const CivilDate back = CivilFromDays(DaysFromCivil(date));
  if (back.year != date.year || back.month != date.month || back.day != date.day) return std::nullopt;
  return date;
}

std::string FormatDate(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Rounds down where plain division truncates: second -1 falls on day -1, 1969-12-31, not on day 0.
static int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

CivilDate LocalDate(int64_t unixSeconds, int offsetMinutes) {
  return CivilFromDays(FloorDiv(unixSeconds + int64_t{offsetMinutes} * 60, 86400));
}

DaySpan SpanOfDay(const CivilDate& date, int offsetMinutes) {
  // East of UTC midnight comes earlier: 1970-01-01 at +60 minutes spans -3600 to 82800.
  const int64_t first = DaysFromCivil(date) * 86400 - int64_t{offsetMinutes} * 60;
  return {first, first + 86400};
}

std::optional<int> ParseOffsetHours(const std::string& text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  char* end = nullptr;
  const double hours = std::strtod(text.c_str(), &end);
  // The whole text must be used up. NaN has to be caught here, since it would pass both range
  // comparisons below.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(hours)) return std::nullopt;
  if (hours < -12.0 || hours > 14.0) return std::nullopt;
  return static_cast<int>(std::lround(hours * 60.0));
}

}  // namespace rb
