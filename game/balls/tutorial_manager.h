// TutorialManager: the hint that points at the launcher until the player first aims.
// The store key "Tuto" is 1 once the player has aimed.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace game {

class TutorialManager : public eng::Component {
public:
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~TutorialManager() override { TutorialManager::OnDestroy(); }

private:
    eng::HookId preLaunchSub_ = 0, prePlaySub_ = 0;
};

}  // namespace game
