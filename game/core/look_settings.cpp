/*
 * Keeps two on/off look settings in the store, with both setters going through one helper that
 * stores and announces real changes only.
 */
#include "game/core/look_settings.h"

#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/core/hash_const.h"

namespace game {

ENG_STATIC_RESET({ LookSettings::OnChange.Clear(); });

namespace {
void Write(const std::string& key, bool on) {
    // A stored 5 counts as on, so setting on again neither rewrites it nor raises OnChange.
    if ((eng::Prefs::GetInt(key) != 0) == on) return;
    eng::Prefs::SetInt(key, on ? 1 : 0);
    LookSettings::OnChange.Invoke();
}
}  // namespace

bool LookSettings::ColorBlindPalette() { return eng::Prefs::GetInt(HashConst::ColorBlindPalette) != 0; }
void LookSettings::SetColorBlindPalette(bool on) { Write(HashConst::ColorBlindPalette, on); }
bool LookSettings::ReducedMotion() { return eng::Prefs::GetInt(HashConst::ReducedMotion) != 0; }
void LookSettings::SetReducedMotion(bool on) { Write(HashConst::ReducedMotion, on); }

}  // namespace game
