/*
 * Shows the hint object only while the stored flag is 0, and hides it on the launcher's pre-launch
 * call or when play is about to start. Only the pre-launch call sets the flag, so a hint hidden by
 * pre-play returns next time.
 */
#include "game/balls/tutorial_manager.h"

#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "game/balls/ball_launcher.h"
#include "game/core/game_core_manager.h"

namespace game {

namespace {
const char* const kTutoKey = "Tuto";
}

void TutorialManager::Start() {
    preLaunchSub_ = BallLauncher::OnPreLaunch.Subscribe([this] {
        if (eng::Prefs::GetInt(kTutoKey) == 0) eng::Prefs::SetInt(kTutoKey, 1);
        gameObject()->SetActive(false);
    });
    prePlaySub_ = GameCoreManager::ActionOnPrePlay.Subscribe([this] { gameObject()->SetActive(false); });
    gameObject()->SetActive(eng::Prefs::GetInt(kTutoKey) == 0);
}

void TutorialManager::OnDestroy() {
    if (preLaunchSub_) BallLauncher::OnPreLaunch.Unsubscribe(preLaunchSub_);
    if (prePlaySub_) GameCoreManager::ActionOnPrePlay.Unsubscribe(prePlaySub_);
    // Zeroed ids turn the destructor's second pass into a no-op.
    preLaunchSub_ = prePlaySub_ = 0;
}

}  // namespace game
