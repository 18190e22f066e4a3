/*
 * Accepts uploaded scores, finds a player's best of the day and ranks the players of a given day.
 * Post parses both numbers before storing anything. TodayBest and Day turn a calendar date and an
 * offset into a time span and let storage search within it.
 */
#include "scores/score_service.h"

#include "util/civil_time.h"

namespace rb {

std::optional<int64_t> ParseCount(const std::string& text, int64_t low, int64_t high) {
  // At most 18 characters keeps the sum below from overflowing, since 999999999999999999 fits in
  // int64_t. Longer input is refused even when the extra characters are leading zeros.
  if (text.empty() || text.size() > 18) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // For "-12" the loop starts at index 1 and value goes 1, 12, then becomes -12 before the range
    // check.
    value = value * 10 + (text[i] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

bool ScoreService::Post(const UserRow& user, const std::string& score, const std::string& level, std::string* reason) {
  auto points = ParseCount(score, 0, 2147483647LL);
  auto furthest = ParseCount(level, 0, 100000);
  if (!points || !furthest) {
    *reason = "score must be an integer from 0 to 2147483647 and level from 0 to 100000";
    return false;
  }
  storage_.AddScore(user.id, *points, *furthest, clock_());
  return true;
}

std::string ScoreService::Today(const UserRow& user) { return FormatDate(LocalDate(clock_(), user.tzMinutes)); }

int64_t ScoreService::TodayBest(const UserRow& user) {
  // The player's offset is used twice, once to find the date and once to find when that day begins
  // and ends.
  const DaySpan span = SpanOfDay(LocalDate(clock_(), user.tzMinutes), user.tzMinutes);
  return storage_.BestScore(user.id, span.first, span.end).value_or(0);
}

std::optional<std::vector<RankRow>> ScoreService::Day(const std::string& date, const std::string& tzHours,
                                                      std::string* reason) {
  auto day = ParseDate(date);
  if (!day) {
    *reason = "date must be a day written yyyy-MM-dd";
    return std::nullopt;
  }
  int minutes = 0;
  if (!tzHours.empty()) {
    auto parsed = ParseOffsetHours(tzHours);
    if (!parsed) {
      *reason = "timezone must be a number of hours from -12 to 14";
      return std::nullopt;
    }
    minutes = *parsed;
  }
  const DaySpan span = SpanOfDay(*day, minutes);
  return storage_.Ranking(span.first, span.end, kLeaderboardRows);
}

}  // namespace rb
