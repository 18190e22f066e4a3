#pragma once
// Daily scores: each upload is kept with its moment; a day's ranking takes every player's best
// upload within that calendar day of the asked time zone.
#include <optional>
#include <string>
#include <vector>

#include "storage/storage.h"
#include "util/clock.h"

namespace rb {

constexpr int kLeaderboardRows = 100;

class ScoreService {
 public:
  ScoreService(Storage& storage, Clock clock) : storage_(storage), clock_(std::move(clock)) {}

  bool Post(const UserRow& user, const std::string& score, const std::string& level, std::string* reason);
  // Today's best of the player in the player's own time zone, 0 when none.
  int64_t TodayBest(const UserRow& user);
  std::string Today(const UserRow& user);
  // `date` is "yyyy-MM-dd"; `tzHours` empty means UTC.
  std::optional<std::vector<RankRow>> Day(const std::string& date, const std::string& tzHours, std::string* reason);

 private:
  Storage& storage_;
  Clock clock_;
};

// A decimal integer within [low, high], nothing else (no sign for non-negative ranges, no spaces).
std::optional<int64_t> ParseCount(const std::string& text, int64_t low, int64_t high);

}  // namespace rb
