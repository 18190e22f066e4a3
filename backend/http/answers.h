#pragma once
// The answers the game reads: its records (login, item, leaderboard) and the words its flows
// search the answer text for. Every answer is a JSON object.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "storage/storage.h"

namespace rb::answers {

// The words the game looks for. An answer that should not trigger one must not contain it.
inline constexpr const char* kUsernameTaken = "This username has already been taken";
inline constexpr const char* kEmailTaken = "This email address has already been taken";

struct Answer {
  int status = 200;
  std::string body;
};

Answer Ok(const std::string& message);
// A refusal whose status is an error: the game treats it as a failure whatever the body says.
Answer Failure(int status, const std::string& message);
// A refusal the game must read as text (it searches the body for `word`): status 200.
Answer Refusal(const std::string& word, const std::string& message);

struct LoginRecord {
  UserRow user;
  std::string token;
  int64_t todayBest = 0;
  std::string today;  // yyyy-MM-dd in the player's zone
  bool dailyGiftToday = false;
};
Answer Login(const LoginRecord& record);
Answer Registered(const UserRow& user);
// {"data": record} with the record's text inserted exactly as stored.
Answer ItemRecord(const std::string& record);
Answer Leaderboard(const std::vector<RankRow>& rows);

}  // namespace rb::answers
