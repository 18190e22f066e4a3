// The records the game reads from its backend and the one it writes (the progress record).
// Reading keeps defaults for missing keys and refuses a value of the wrong kind: such an answer
// is "not the expected record" and its flow ends there.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/json.h"

namespace game {

struct TodayHighestScore {
    std::string id, game_id, user_id;
    std::string score;  // decimal digits
    std::string date;
};

struct User {
    std::int64_t id = 0;
    std::string username;
    std::string email;
    std::int32_t status = 0;
    std::string token;
    TodayHighestScore today_highest_score;
    std::int32_t installation_gift = 0;
    std::int32_t daily_gift = 0;
};

struct Dataa {
    User user;
};

// The login record.
struct Root {
    Dataa data;
};

struct AllUnlockedLevel {
    std::int32_t id = 0;
    std::int32_t star = 0;
};

// The progress record: booster stock, coins, reward counters, unlocked levels.
struct UserItemData {
    std::int32_t tnt = 0, laze = 0, thunder = 0, _100 = 0, bar = 0;
    std::int32_t coin = 0;
    std::int32_t levelStatus = 0;
    std::int32_t _100status = 0;
    std::vector<AllUnlockedLevel> allUnlockedLevel;
};

// The item record.
struct AllData {
    UserItemData data;
};

struct Game {
    std::int64_t id = 0;
    std::string name;
};

struct UserLB {
    std::int64_t id = 0;
    std::string username;
};

struct Score {
    std::int64_t id = 0;
    Game game;
    std::int64_t score = 0;
    std::int64_t level = 0;
    UserLB user;
};

struct ScoreDatas {
    std::vector<Score> scores;
};

// The leaderboard record.
struct LeaderBoardRoot {
    ScoreDatas data;
};

class WireRecords {
public:
    // Each reads a whole answer text; nothing for text that is not JSON of the record.
    static std::optional<Root> ReadRoot(const std::string& text);
    static std::optional<UserItemData> ReadUserItemData(const eng::JsonValue& value);
    static std::optional<AllData> ReadAllData(const std::string& text);
    static std::optional<LeaderBoardRoot> ReadLeaderBoardRoot(const std::string& text);
    // Compact JSON, keys in the record's order (tnt, laze, thunder, _100, bar, coin, levelStatus,
    // _100status, allUnlockedLevel with id then star).
    static std::string Write(const UserItemData& data);
};

}  // namespace game
