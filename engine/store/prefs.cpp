/*
 * Forwards each call to the current store, or to a private in-memory one when none is set. The
 * choice is made anew on every call, so values written before a store becomes current stay behind
 * in the memory store.
 */
#include "engine/store/prefs.h"

#include <memory>

#include "engine/scene/static_reset.h"

namespace eng {

namespace {
Store& Memory() {
    static std::unique_ptr<Store> memory = Store::OpenMemory();
    return *memory;
}
Store& Target() {
    Store* current = Store::Current();
    return current ? *current : Memory();
}
}  // namespace

// Empties the fallback store alone; a current store keeps its values across scene builds. Slots
// stay valid, since deleting marks cells absent without removing them.
ENG_STATIC_RESET({ Memory().DeleteAll(); });

int Prefs::GetInt(std::string_view key, int fallback) { return Target().GetInt(key, fallback); }
void Prefs::SetInt(std::string_view key, int value) { Target().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float fallback) { return Target().GetFloat(key, fallback); }
void Prefs::SetFloat(std::string_view key, float value) { Target().SetFloat(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Target().GetString(key, fallback);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Target().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Target().HasKey(key); }
PrefKind Prefs::KindOf(std::string_view key) { return Target().KindOf(key); }
void Prefs::DeleteKey(std::string_view key) { Target().DeleteKey(key); }
void Prefs::DeleteAll() { Target().DeleteAll(); }
// A slot is an index into one store's cells and is used without a range check, so take it again
// whenever StoreSerial() changes.
KeySlot Prefs::SlotOf(std::string_view key) { return Target().SlotOf(key); }
int Prefs::GetInt(KeySlot slot, int fallback) { return Target().GetInt(slot, fallback); }
void Prefs::SetInt(KeySlot slot, int value) { Target().SetInt(slot, value); }
float Prefs::GetFloat(KeySlot slot, float fallback) { return Target().GetFloat(slot, fallback); }
void Prefs::SetFloat(KeySlot slot, float value) { Target().SetFloat(slot, value); }
void Prefs::Prefetch(KeySlot slot) { Target().Prefetch(slot); }
std::uint64_t Prefs::StoreSerial() { return Target().serial(); }
std::vector<std::string> Prefs::Keys() { return Target().Keys(); }
void Prefs::Save() { Target().Flush(); }

}  // namespace eng
