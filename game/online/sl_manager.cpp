#include "game/online/sl_manager.h"

#include "engine/platform/log.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"

namespace game {

ENG_STATIC_RESET({
    SL_Manager::instance = nullptr;
    SL_Manager::lastNotice.clear();
    SL_Manager::onNotice.Clear();
});

void SL_Manager::Notice(const std::string& mess, bool isProcessing) {
    lastNotice = mess;
    eng::Log::Line("notice: " + mess);
    onNotice.Invoke(mess, isProcessing);
}

void SL_Manager::OnRemember() { eng::Prefs::SetInt("Remember", eng::Prefs::GetInt("Remember") == 0 ? 1 : 0); }

}  // namespace game
