/*
 * Converts between the backend's JSON and the game's records. The text readers parse, insist on an
 * object at the root, fill a default record field by field and hand it over only if every check
 * passed, so a caller gets a whole record or nothing. ReadAllData leaves its inner object to
 * ReadUserItemData, which reads the same keys that Write produces; a key changed in one must be
 * changed in the other.
 */
#include "game/online/wire_records.h"

namespace game {
namespace {

using eng::Json;
using eng::JsonValue;

// An object member that is an object (or missing: then a default record), else nothing.
const JsonValue* ObjectOrNull(const JsonValue& obj, const char* key, bool& ok) {
    // `ok` is only ever lowered here, so an earlier failure is kept. A null result with `ok` still
    // true means the member is absent or JSON null, and the caller leaves its defaults alone.
    const JsonValue* member = Json::Member(obj, key);
    if (member && !member->is_null() && !member->is_object()) ok = false;
    return member && member->is_object() ? member : nullptr;
}


bool ReadUser(const JsonValue& u, User& out) {
    // The chain stops at the first field that fails, which can leave `out` partly filled; ReadRoot
    // then drops the whole record.
    bool ok = Json::Read(u, "id", out.id) && Json::Read(u, "username", out.username) &&
              Json::Read(u, "email", out.email) && Json::Read(u, "status", out.status) &&
              Json::Read(u, "token", out.token) && Json::Read(u, "installation_gift", out.installation_gift) &&
              Json::Read(u, "daily_gift", out.daily_gift);
    if (const JsonValue* t = ObjectOrNull(u, "today_highest_score", ok)) {
        auto& s = out.today_highest_score;
        // `ok` is tested first so that a later success cannot hide an earlier failure.
        ok = ok && Json::Read(*t, "id", s.id) && Json::Read(*t, "game_id", s.game_id) &&
             Json::Read(*t, "user_id", s.user_id) && Json::Read(*t, "score", s.score) && Json::Read(*t, "date", s.date);
    }
    return ok;
}

}  // namespace

// An answer without `data` or `user` is accepted and gives a default user with id 0 and no token,
// so a result alone does not prove that someone is logged in.
std::optional<Root> WireRecords::ReadRoot(const std::string& text) {
    auto json = Json::Parse(text, "login answer");
    if (!json || !json->is_object()) return std::nullopt;
    Root root;
    bool ok = true;
    if (const JsonValue* data = ObjectOrNull(*json, "data", ok))
        if (const JsonValue* user = ObjectOrNull(*data, "user", ok)) ok = ok && ReadUser(*user, root.data.user);
    if (!ok) return std::nullopt;
    return root;
}

std::optional<UserItemData> WireRecords::ReadUserItemData(const JsonValue& v) {
    if (!v.is_object()) return std::nullopt;
    UserItemData d;
    bool ok = Json::Read(v, "tnt", d.tnt) && Json::Read(v, "laze", d.laze) && Json::Read(v, "thunder", d.thunder) &&
              Json::Read(v, "_100", d._100) && Json::Read(v, "bar", d.bar) && Json::Read(v, "coin", d.coin) &&
              Json::Read(v, "levelStatus", d.levelStatus) && Json::Read(v, "_100status", d._100status);
    // A missing or null list means no levels, but one bad entry refuses the whole record. The
    // entry {"id": 3} is fine and becomes level 3 with 0 stars.
    if (const JsonValue* levels = Json::Member(v, "allUnlockedLevel"); levels && !levels->is_null()) {
        if (!levels->is_array()) return std::nullopt;
        for (const JsonValue& entry : *levels) {
            AllUnlockedLevel level;
            if (!entry.is_object() || !Json::Read(entry, "id", level.id) || !Json::Read(entry, "star", level.star))
                return std::nullopt;
            d.allUnlockedLevel.push_back(level);
        }
    }
    if (!ok) return std::nullopt;
    return d;
}

std::optional<AllData> WireRecords::ReadAllData(const std::string& text) {
    auto json = Json::Parse(text, "item record");
    if (!json || !json->is_object()) return std::nullopt;
    AllData all;
    bool ok = true;
    // With no `data` the result is a record of zeros; with `data` as an array, `ok` falls and the
    // result is nothing.
    if (const JsonValue* data = ObjectOrNull(*json, "data", ok)) {
        auto d = ReadUserItemData(*data);
        if (!d) return std::nullopt;
        all.data = std::move(*d);
    }
    if (!ok) return std::nullopt;
    return all;
}

std::optional<LeaderBoardRoot> WireRecords::ReadLeaderBoardRoot(const std::string& text) {
    auto json = Json::Parse(text, "leaderboard answer");
    if (!json || !json->is_object()) return std::nullopt;
    LeaderBoardRoot root;
    bool ok = true;
    const JsonValue* data = ObjectOrNull(*json, "data", ok);
    // When `data` has the wrong kind it is null here, the scores are skipped, and the final test
    // of `ok` refuses the answer.
    const JsonValue* scores = data ? Json::Member(*data, "scores") : nullptr;
    if (scores && !scores->is_null()) {
        if (!scores->is_array()) return std::nullopt;
        for (const JsonValue& s : *scores) {
            if (!s.is_object()) return std::nullopt;
            Score score;
            ok = ok && Json::Read(s, "id", score.id) && Json::Read(s, "score", score.score) &&
                 Json::Read(s, "level", score.level);
            if (const JsonValue* g = ObjectOrNull(s, "game", ok))
                ok = ok && Json::Read(*g, "id", score.game.id) && Json::Read(*g, "name", score.game.name);
            if (const JsonValue* u = ObjectOrNull(s, "user", ok))
                ok = ok && Json::Read(*u, "id", score.user.id) && Json::Read(*u, "username", score.user.username);
            // Tested for each entry before it is added, so the first bad score ends the reading.
            if (!ok) return std::nullopt;
            root.data.scores.push_back(std::move(score));
        }
    }
    if (!ok) return std::nullopt;
    return root;
}

std::string WireRecords::Write(const UserItemData& d) {
    JsonValue v = JsonValue::object();
    v["tnt"] = d.tnt;
    v["laze"] = d.laze;
    v["thunder"] = d.thunder;
    v["_100"] = d._100;
    v["bar"] = d.bar;
    v["coin"] = d.coin;
    v["levelStatus"] = d.levelStatus;
    v["_100status"] = d._100status;
    // Made even when there are no levels, so the key is written with an empty list instead of
    // being left out.
    JsonValue levels = JsonValue::array();
    for (const auto& l : d.allUnlockedLevel) {
        JsonValue e = JsonValue::object();
        e["id"] = l.id;
        e["star"] = l.star;
        levels.push_back(std::move(e));
    }
    v["allUnlockedLevel"] = std::move(levels);
    return Json::Dump(v);
}

}  // namespace game
