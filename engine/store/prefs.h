// Prefs: the game's view of the key-value store, as static calls over Store::Current().
// With no current store the values are kept in memory only, and building a scene empties them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/store.h"

namespace eng {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static PrefKind KindOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Through a key's place in the current store (see KeySlot); StoreSerial() changes when
    // the current store does, and with it every place.
    static KeySlot SlotOf(std::string_view key);
    static int GetInt(KeySlot slot, int fallback = 0);
    static void SetInt(KeySlot slot, int value);
    static float GetFloat(KeySlot slot, float fallback = 0.0f);
    static void SetFloat(KeySlot slot, float value);
    static void Prefetch(KeySlot slot);  // a loading hint, see Store::Prefetch
    static std::uint64_t StoreSerial();
    // Every key, in no particular order.
    static std::vector<std::string> Keys();
    // Writes everything now and waits for it, instead of at the end of the frame.
    static void Save();
};

}  // namespace eng
