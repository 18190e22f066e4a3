// UpdateScore: uploads today's score when a level has been cleared while logged in.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/time/routine.h"

namespace game {

class UpdateScore : public eng::Component {
public:
    static inline UpdateScore* instance = nullptr;
    void SendScore();

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine Send();
    eng::HookId gameOver_ = 0;
};

}  // namespace game
