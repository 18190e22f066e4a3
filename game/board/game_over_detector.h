// GameOverDetector: the game-over line. The first brick to reach it while it is armed ends the
// game 0.4 s later (unscaled); it re-arms whenever play starts or resumes. Extra-ball items
// reaching it are collected, pieces tagged "destroyItem" (the stars) vanish and their saved
// classic entry is marked gone.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace game {

class GameOverDetector : public eng::Component {
public:
    static constexpr float kGameOverDelay = 0.4f;
    bool isGameOver = false;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    eng::HookId playSub_ = 0;
};

}  // namespace game
