// TipsManager: the tips panel before the first level and every tenth one (the PREPLAY state).
// It slides in, stays timeToShow seconds, slides out, and then the level starts with the start
// banner. The player has no button to skip it.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/time/routine.h"

namespace game {

class StartEffect;

class TipsManager : public eng::Component {
public:
    static inline TipsManager* instance = nullptr;
    float timeToShow = 5.0f;
    StartEffect* startEffect = nullptr;
    eng::Transform* panel = nullptr;  // what slides (this object's transform when left empty)

    void DoShow();
    bool showing() const { return showing_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~TipsManager() override { TipsManager::OnDestroy(); }

private:
    eng::Routine Run();
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subs_;
    bool showing_ = false;
};

}  // namespace game
