/*
 * Checks a player's JSON record before it is stored and supplies the one used when none is stored.
 * The check works on a parsed copy and leaves the text as it is; it stops at the first problem and
 * writes a message to reason, which must not be null. Keys may be missing, so {} passes, but
 * unknown keys do not.
 */
#include "progress/item_record.h"

#include <nlohmann/json.hpp>

namespace rb {

const std::string& EmptyItemRecord() {
  static const std::string record = "{\"allUnlockedLevel\":[]}";
  return record;
}

static bool Counter(const nlohmann::json& v) {
  // The type test comes first: 5.0 and "5" are not JSON integers, so they fail without get being
  // called.
  return v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 2147483647LL;
}

bool ValidItemRecord(const std::string& text, std::string* reason) {
  if (text.size() > kMaxRecordBytes) {
    *reason = "The record is too large";
    return false;
  }
  // With false as the third argument, a syntax error gives a discarded value instead of an
  // exception.
  nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (record.is_discarded() || !record.is_object()) {
    *reason = "The record must be a JSON object";
    return false;
  }
  static const char* const kCounters[] = {"tnt", "laze", "thunder", "_100", "bar", "coin", "levelStatus", "_100status"};
  for (const auto& [key, value] : record.items()) {
    if (key == "allUnlockedLevel") {
      if (!value.is_array() || value.size() > static_cast<size_t>(kMaxLevels)) {
        *reason = "allUnlockedLevel must be a list of at most " + std::to_string(kMaxLevels) + " levels";
        return false;
      }
      for (size_t i = 0; i < value.size(); ++i) {
        // An entry has exactly the keys id and star, and its id equals its index: ids 0, 2 fail at
        // i = 1.
        const auto& level = value[i];
        if (!level.is_object() || level.size() != 2 || !level.contains("id") || !level.contains("star") ||
            !level["id"].is_number_integer() || level["id"].get<long long>() != static_cast<long long>(i) ||
            !level["star"].is_number_integer() || level["star"].get<long long>() < 0 ||
            level["star"].get<long long>() > 3) {
          *reason = "allUnlockedLevel entry " + std::to_string(i) + " must be {\"id\":" + std::to_string(i) +
                    ",\"star\":0..3}";
          return false;
        }
      }
      continue;
    }
    bool known = false;
    for (const char* name : kCounters) known = known || key == name;
    if (!known) {
      *reason = "Unknown field in the record";
      return false;
    }
    if (!Counter(value)) {
      *reason = "Field " + key + " must be an integer from 0 to 2147483647";
      return false;
    }
  }
  return true;
}

}  // namespace rb
