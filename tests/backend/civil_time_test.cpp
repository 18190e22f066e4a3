/*
 * Checks the calendar helpers: strict parsing of dates and their round trip through day numbers,
 * the local date of a UTC moment under an offset in minutes, and offsets read from text in hours
 * and returned in minutes.
 */
#include <gtest/gtest.h>

#include "util/civil_time.h"

namespace {

TEST(CivilTime, DatesRoundTripAndImpossibleDaysAreRefused) {
  for (const char* text : {"1970-01-01", "2024-02-29", "2026-12-23", "2099-12-31"}) {
    auto date = rb::ParseDate(text);
    ASSERT_TRUE(date) << text;
    EXPECT_EQ(rb::FormatDate(rb::CivilFromDays(rb::DaysFromCivil(*date))), text);
  }
  for (const char* text : {"2025-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "20261223", "", "2026-12-23x"})
    EXPECT_FALSE(rb::ParseDate(text)) << text;
}

TEST(CivilTime, TheLocalDayOfAMomentDependsOnTheZone) {
  const int64_t moment = rb::DaysFromCivil({2026, 12, 23}) * 86400 + 20 * 3600;  // 20:00 UTC
  EXPECT_EQ(rb::FormatDate(rb::LocalDate(moment, 0)), "2026-12-23");
  EXPECT_EQ(rb::FormatDate(rb::LocalDate(moment, 5 * 60)), "2026-12-24");
  EXPECT_EQ(rb::FormatDate(rb::LocalDate(moment, -12 * 60)), "2026-12-23");
  // At UTC+5 the 24th starts at 19:00 UTC on the 23rd, one hour before the moment, so the span
  // holds it. One second before the span starts is still the 23rd.
  const rb::DaySpan span = rb::SpanOfDay({2026, 12, 24}, 5 * 60);
  EXPECT_LE(span.first, moment);
  EXPECT_GT(span.end, moment);
  EXPECT_EQ(rb::FormatDate(rb::LocalDate(span.first - 1, 5 * 60)), "2026-12-23");
}

TEST(CivilTime, OffsetsAreReadAsTheGameWritesThem) {
  EXPECT_EQ(rb::ParseOffsetHours("7"), 420);
  EXPECT_EQ(rb::ParseOffsetHours("5.5"), 330);
  EXPECT_EQ(rb::ParseOffsetHours("-3.5"), -210);
  EXPECT_EQ(rb::ParseOffsetHours("5.75"), 345);
  for (const char* bad : {"", "14.5", "-12.25", "inf", "7 ", "x"}) EXPECT_FALSE(rb::ParseOffsetHours(bad)) << bad;
}

}  // namespace
