#pragma once
// The player's progress record as the game sends it: boosters, coins, reward counters and the
// unlocked levels with their stars. Checked strictly and then kept exactly as sent.
#include <string>

namespace rb {

constexpr size_t kMaxRecordBytes = 64 * 1024;
constexpr int kMaxLevels = 1000;

// True when `text` is a record the game could have written: a JSON object with only the known
// keys, integers within 0..2^31-1, and levels numbered 0, 1, 2, ... in order with 0..3 stars.
bool ValidItemRecord(const std::string& text, std::string* reason);

// What a new account is answered with: no levels, so the game sends its own first record.
const std::string& EmptyItemRecord();

}  // namespace rb
