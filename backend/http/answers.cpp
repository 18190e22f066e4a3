/*
 * Builds the JSON bodies the game reads and pairs each with its HTTP status. Nothing is sent from
 * here. Using ordered_json keeps the fields in the order they are written.
 */
#include "http/answers.h"

namespace rb::answers {

using nlohmann::ordered_json;

Answer Ok(const std::string& message) {
  return {200, ordered_json{{"status", "success"}, {"message", message}}.dump()};
}

Answer Failure(int status, const std::string& message) {
  return {status, ordered_json{{"status", "failure"}, {"message", message}}.dump()};
}

// The word becomes the "status" field: Refusal("blank", ...) yields {"status":"blank",...} with
// HTTP status 200.
Answer Refusal(const std::string& word, const std::string& message) {
  return {200, ordered_json{{"status", word}, {"message", message}}.dump()};
}

Answer Login(const LoginRecord& r) {
  // Here ids and score are written as strings, while the user record below has its id as a number.
  // The entry id joins user and day: user 7 gets "7-" followed by today's date.
  ordered_json today{{"id", std::to_string(r.user.id) + "-" + r.today},
                     {"game_id", "1"},
                     {"user_id", std::to_string(r.user.id)},
                     {"score", std::to_string(r.todayBest)},
                     {"date", r.today}};
  ordered_json user{{"id", r.user.id},
                    {"username", r.user.username},
                    {"email", r.user.email},
                    {"status", r.user.status},
                    {"token", r.token},
                    {"today_highest_score", today},
                    {"installation_gift", r.user.installationGift},
                    {"daily_gift", r.dailyGiftToday ? 1 : 0}};
  return {200, ordered_json{{"data", ordered_json{{"user", user}}}}.dump()};
}

Answer Registered(const UserRow& u) {
  ordered_json user{{"id", u.id}, {"username", u.username}, {"email", u.email}, {"status", u.status}};
  return {200, ordered_json{{"status", "success"},
                            {"message", "Registered; an activation code was sent by e-mail"},
                            {"data", ordered_json{{"user", user}}}}
                   .dump()};
}

// The record is neither parsed nor escaped, so it must already be a complete JSON value: [1]
// becomes {"data":[1]}.
Answer ItemRecord(const std::string& record) { return {200, "{\"data\":" + record + "}"}; }

Answer Leaderboard(const std::vector<RankRow>& rows) {
  // Made an array explicitly, so that a day without scores gives [] and not null.
  ordered_json scores = ordered_json::array();
  for (const auto& r : rows) {
    scores.push_back(ordered_json{{"id", r.entryId},
                                  {"game", ordered_json{{"id", 1}, {"name", "Rowbreaker"}}},
                                  {"score", r.score},
                                  {"level", r.level},
                                  {"user", ordered_json{{"id", r.userId}, {"username", r.username}}}});
  }
  return {200, ordered_json{{"data", ordered_json{{"scores", scores}}}}.dump()};
}

}  // namespace rb::answers
